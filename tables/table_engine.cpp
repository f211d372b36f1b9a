// The table engine: the numbered slots and the current one, opening a table
// into a slot, creating structure tables and tables from their rows, and
// closing slots. The bytes on disk belong to dbf_file, memo_file and
// ntx_index; the pieces of one open table (table_open, table_records,
// table_order, table_copy) decide when they are written: a changed record
// when it is left, the header when a table that received records is closed
// (or at once when it is emptied), index pages at close. As in table.cpp,
// the line each operation names in a report is fixed.

#include "tables/table_engine.h"

#include <algorithm>
#include <map>
#include <optional>

#include "summary/run_record.h"
#include "tables/table_engine_internal.h"
#include "tables/text_rules.h"

namespace tables {

namespace {

constexpr int kFirstSlot = 1;
constexpr int kLastSlot = 65534;

}  // namespace

class EngineImpl {
 public:
  std::map<int, std::unique_ptr<Table>> slots;  // open tables by slot number
  int current = kFirstSlot;                     // the current slot
  bool unique = false;                          // the unique setting
};

Engine::Engine() : impl_(std::make_unique<EngineImpl>()) {}

Engine::~Engine() {
  try {
    close_all();
  } catch (...) {
    // Closing on the way out cannot report any further.
  }
}

void Engine::select(int slot) {
  if (slot >= kFirstSlot && slot <= kLastSlot) impl_->current = slot;
}

int Engine::current_slot() const { return impl_->current; }

Table& Engine::table(const char* operation) {
  if (Table* t = table_in(impl_->current)) return *t;
  report_error(situation_error(ErrorSituation::WorkareaNotInUse, operation ? operation : ""));
  throw QuitRun{1};
}

Table* Engine::table_in(int slot) {
  auto it = impl_->slots.find(slot);
  return it == impl_->slots.end() ? nullptr : it->second.get();
}

void Engine::open_table(const std::string& table_name) {
  ProcedureFrame frame("OPEN_TABLE", __LINE__);
  close_slot();
  auto impl = std::make_unique<TableImpl>(&impl_->unique);
  if (impl->open(with_extension(table_name, ".dbf"))) impl_->slots[impl_->current].reset(new Table(std::move(impl)));
}

void Engine::create_structure_table(const std::string& table_name) {
  ProcedureFrame frame("CREATE_STRUCTURE_TABLE", __LINE__);
  close_slot();
  std::vector<FieldInfo> fields = {
      {"FIELD_NAME", 'C', 10, 0, 0},
      {"FIELD_TYPE", 'C', 1, 0, 0},
      {"FIELD_LEN", 'N', 3, 0, 0},
      {"FIELD_DEC", 'N', 3, 0, 0},
  };
  auto impl = std::make_unique<TableImpl>(&impl_->unique);
  if (impl->create(with_extension(table_name, ".dbf"), fields)) impl_->slots[impl_->current].reset(new Table(std::move(impl)));
}

void Engine::create_table_from_rows(const std::string& table_name, const std::string& structure_name) {
  ProcedureFrame frame("CREATE_TABLE_FROM_ROWS", __LINE__);
  close_slot();
  std::vector<FieldInfo> fields;
  {
    TableImpl structure(&impl_->unique);
    if (!structure.open(with_extension(structure_name, ".dbf"))) {
      summary::run_record().file_not_written(with_extension(table_name, ".dbf"));
      return;
    }
    auto column = [&](const char* name) {
      for (std::size_t i = 0; i < structure.dbf_.fields().size(); ++i) {
        if (structure.dbf_.fields()[i].name == name) return static_cast<int>(i);
      }
      return -1;
    };
    int name_col = column("FIELD_NAME"), type_col = column("FIELD_TYPE");
    int len_col = column("FIELD_LEN"), dec_col = column("FIELD_DEC");
    auto raw = [&](int col) -> std::string_view {
      if (col < 0) return {};
      const FieldInfo& f = structure.field(col);
      return std::string_view(structure.record_).substr(static_cast<std::size_t>(f.offset),
                                                        static_cast<std::size_t>(f.width));
    };
    for (std::uint32_t r = 1; r <= structure.count_; ++r) {
      structure.load(r);
      FieldInfo f;
      f.name = text::upper(text::trim(raw(name_col)));
      std::string_view type = raw(type_col);
      f.type = type.empty() ? ' ' : text::upper(type.substr(0, 1))[0];
      int len = std::max(0, static_cast<int>(text::read_number(raw(len_col))));
      int dec = std::max(0, static_cast<int>(text::read_number(raw(dec_col))));
      switch (f.type) {
        case 'C':
          f.width = dec != 0 ? len + 256 * dec : len;
          break;
        case 'N':
          if (len > 255) {
            report_error(argument_error("CREATE_TABLE_FROM_ROWS"));
            return;
          }
          f.width = len;
          f.decimals = dec;
          break;
        case 'M':
          f.width = len == 4 ? 4 : 10;
          break;
        default:
          report_error(argument_error("CREATE_TABLE_FROM_ROWS"));
          return;
      }
      fields.push_back(f);
    }
    structure.close();
  }
  auto impl = std::make_unique<TableImpl>(&impl_->unique);
  if (impl->create(with_extension(table_name, ".dbf"), fields)) impl_->slots[impl_->current].reset(new Table(std::move(impl)));
}

void Engine::close_slot() {
  auto it = impl_->slots.find(impl_->current);
  if (it == impl_->slots.end()) return;
  std::unique_ptr<Table> table = std::move(it->second);
  impl_->slots.erase(it);
  table->impl_->close();
}

// A table that cannot be closed cleanly does not keep the others open.
void Engine::close_all() {
  ProcedureFrame frame("CLOSE_ALL", __LINE__);
  std::optional<QuitRun> quit;
  while (!impl_->slots.empty()) {
    auto it = impl_->slots.begin();
    std::unique_ptr<Table> table = std::move(it->second);
    impl_->slots.erase(it);
    try {
      table->impl_->close();
    } catch (const QuitRun& q) {
      if (!quit) quit = q;
    }
  }
  impl_->current = kFirstSlot;
  if (quit) throw *quit;
}

void Engine::set_unique(bool on) { impl_->unique = on; }
bool Engine::unique() const { return impl_->unique; }

}  // namespace tables
