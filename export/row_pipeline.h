#pragma once
// Reads a table on a thread of its own while the caller writes its rows, so
// that reading and converting the records overlap the writing (the database
// writer spends most of an export inside SQLite).

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "export/dataset_writer.h"
#include "export/table_reader.h"

namespace dataset {

class RowPipeline {
 public:
  // Starts reading. REQUIRES: `reader` is open and outlives the pipeline, and
  // nothing else uses it until the pipeline is gone.
  explicit RowPipeline(TableReader& reader);
  // Stops the reading thread (also in the middle of the table) and waits for it.
  ~RowPipeline();
  RowPipeline(const RowPipeline&) = delete;
  RowPipeline& operator=(const RowPipeline&) = delete;

  // The next rows in record order; false when all have been handed out or
  // the reading failed (the reader's error() tells which, once this returned
  // false).
  bool next_batch(RowBatch* batch);

 private:
  void read_all();

  static constexpr std::size_t kBatchRows = 1024;  // rows in a batch
  static constexpr std::size_t kBatchesAhead = 4;  // batches read but not yet taken

  TableReader& reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<RowBatch> ready_;  // read, not yet taken
  bool done_ = false;           // the reader has handed out its last row
  bool stop_ = false;           // the taker wants no more
  std::thread thread_;          // last: starts once the rest is set up
};

}  // namespace dataset
