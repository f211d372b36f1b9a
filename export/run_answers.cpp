// The snapshot file, a sequence of variable records and one end byte:
//
//   offset size  variable record head (32 bytes)
//   0      11    name, upper case, zero-filled
//   11     1     kind: 0xC3 text, 0xCE number, 0xC4 date, 0xCC logical,
//                0xD4 date and time
//   12     4     zero
//   16     2     text: length + 1; number: width, decimals; other kinds: 1, 0
//   18     14    zero
//   32     ...   value: text and a zero byte; 8-byte double; logical 1 byte
//
//   after the last record: 0x1A

#include "export/run_answers.h"

#include <cstring>

#include "tables/byte_order.h"

namespace dataset {
namespace {

constexpr std::size_t kHeadSize = 32;

std::size_t value_size(unsigned char kind, const char* head) {
  switch (kind) {
    case 0xC3: return tables::get_u16(head + 16);
    case 0xCC: return 1;
    case 0xCE:
    case 0xC4:
    case 0xD4: return 8;
    default: return 0;
  }
}

double double_at(const char* at) {
  unsigned char bytes[8];
  std::memcpy(bytes, at, 8);
  std::uint64_t bits = 0;
  for (int i = 7; i >= 0; --i) bits = (bits << 8) | bytes[i];
  double value;
  std::memcpy(&value, &bits, 8);
  return value;
}

void note_variable(RunAnswers& answers, const std::string& name, unsigned char kind, std::string_view value) {
  if (kind == 0xC3) {
    std::string text(value.substr(0, value.find('\0')));
    if (name == "V2") answers.download_answer = text;
    if (name == "V4") answers.map_choice = text;
  } else if (kind == 0xCE) {
    const double number = double_at(value.data());
    if (name == "V3") answers.start_number = number;
    if (name == "N") answers.page_counter = number;
  }
}

}  // namespace

RunAnswers read_run_answers(std::string_view snapshot) {
  RunAnswers answers;
  std::size_t at = 0;
  while (at + kHeadSize <= snapshot.size()) {
    const char* head = snapshot.data() + at;
    const auto kind = static_cast<unsigned char>(head[11]);
    const std::size_t size = value_size(kind, head);
    if (size == 0 || at + kHeadSize + size > snapshot.size()) break;
    std::size_t name_length = 0;
    while (name_length < 11 && head[name_length] != '\0') ++name_length;
    note_variable(answers, std::string(head, name_length), kind, snapshot.substr(at + kHeadSize, size));
    at += kHeadSize + size;
  }
  return answers;
}

}  // namespace dataset
