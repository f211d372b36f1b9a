/*
 * One thread fills batches from the reader without holding the lock. The caller takes them in
 * order from a short queue. Both sides wait on the same condition variable, so each change to the
 * queue or the flags notifies it.
 */
#include "export/row_pipeline.h"

namespace dataset {

RowPipeline::RowPipeline(TableReader& reader) : reader_(reader), thread_([this] { read_all(); }) {}

RowPipeline::~RowPipeline() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void RowPipeline::read_all() {
  for (;;) {
    RowBatch batch;
    batch.reserve(kBatchRows);
    std::vector<Value> row;
    while (batch.size() < kBatchRows && reader_.next_row(&row)) batch.push_back(std::move(row));
    // With exactly 1024 rows the first batch is full, so an empty second one marks the end.
    const bool last = batch.size() < kBatchRows;
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return stop_ || ready_.size() < kBatchesAhead; });
    if (stop_) return;
    if (!batch.empty()) ready_.push_back(std::move(batch));
    done_ = last;
    changed_.notify_all();
    if (last) return;
  }
}

bool RowPipeline::next_batch(RowBatch* batch) {
  std::unique_lock<std::mutex> lock(mutex_);
  changed_.wait(lock, [this] { return done_ || !ready_.empty(); });
  if (ready_.empty()) return false;
  *batch = std::move(ready_.front());
  ready_.pop_front();
  changed_.notify_all();
  return true;
}

}  // namespace dataset
