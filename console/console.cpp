#include "console/console.h"

#include <string>

namespace console {

void Console::print_line(std::string_view text) {
  show_line(text);
  if (echo_ != nullptr) {
    echo_->append("\r\n");
    echo_->append(text);
  }
}

void Console::set_echo_file(std::unique_ptr<EchoFile> file) {
  const bool list_ends = file == nullptr;
  echo_ = std::move(file);
  if (list_ends) show_printed_lines();
}

std::unique_ptr<EchoFile> Console::take_echo_file() {
  std::unique_ptr<EchoFile> taken = std::move(echo_);
  show_printed_lines();
  return taken;
}

namespace {

// The digits a numeric field can show; wider values would not fit a long long.
constexpr int kMaxNumericDigits = 18;

// The value as the field shows it: text blank-filled or cut to the width,
// numbers right-aligned (asterisks when they do not fit).
std::string field_text(const EditField& field) {
  const auto width = static_cast<std::size_t>(field.width);
  if (field.kind == EditField::Kind::Text) {
    std::string shown = field.value.substr(0, width);
    shown.resize(width, ' ');
    return shown;
  }
  std::string digits = std::to_string(field.number);
  if (digits.size() > width) return std::string(width, '*');
  return std::string(width - digits.size(), ' ') + digits;
}

// A numeric field's buffer read as a whole number: leading blanks, one sign,
// then digits up to the first other character; no digits give 0.
long long field_number(const std::string& buffer) {
  std::size_t i = 0;
  while (i < buffer.size() && buffer[i] == ' ') ++i;
  bool negative = false;
  if (i < buffer.size() && (buffer[i] == '-' || buffer[i] == '+')) {
    negative = buffer[i] == '-';
    ++i;
  }
  long long value = 0;
  for (int digits = 0; i < buffer.size() && buffer[i] >= '0' && buffer[i] <= '9' && digits < kMaxNumericDigits;
       ++i, ++digits) {
    value = value * 10 + (buffer[i] - '0');
  }
  return negative ? -value : value;
}

// The edit of the field the cursor is in. The field itself changes only when
// the edit is accepted, so Esc leaves it as it was on entry.
struct FieldEdit {
  std::string buffer;    // what the field shows while it is edited
  int cursor = 0;        // 0-based position within the field
  bool untouched = true; // no key typed and no cursor movement yet
};

FieldEdit enter_field(const EditField& field) { return FieldEdit{field_text(field), 0, true}; }

void accept_field(EditField& field, const FieldEdit& edit) {
  if (field.kind == EditField::Kind::Text) {
    field.value = edit.buffer;
  } else {
    field.number = field_number(edit.buffer);
  }
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void Console::run_form(std::vector<EditField>& fields) {
  if (fields.empty()) return;
  for (EditField& field : fields) {
    if (field.width < 1) field.width = 1;
    if (field.kind == EditField::Kind::Numeric && field.width > kMaxNumericDigits) field.width = kMaxNumericDigits;
    if (field.kind == EditField::Kind::Text) field.value = field_text(field);
    show_field(field, field_text(field), -1);
  }

  std::size_t current = 0;
  FieldEdit edit = enter_field(fields[current]);
  show_field(fields[current], edit.buffer, edit.cursor);

  // Accepts the current field and moves to `next` (which may be the same
  // field again: the cursor then stays in it, at its start).
  auto accept_and_move = [&](std::size_t next) {
    accept_field(fields[current], edit);
    show_field(fields[current], field_text(fields[current]), -1);
    current = next;
    edit = enter_field(fields[current]);
    show_field(fields[current], edit.buffer, edit.cursor);
  };
  auto accept_and_end = [&] {
    accept_field(fields[current], edit);
    show_field(fields[current], field_text(fields[current]), -1);
  };
  const std::size_t last = fields.size() - 1;

  for (;;) {
    const KeyPress press = read_key();
    EditField& field = fields[current];
    switch (press.key) {
      case Key::Character: {
        if (field.kind == EditField::Kind::Numeric && edit.untouched && is_digit(press.ch)) {
          edit.buffer.assign(static_cast<std::size_t>(field.width), ' ');
        }
        edit.untouched = false;
        edit.buffer[static_cast<std::size_t>(edit.cursor)] = press.ch;
        ++edit.cursor;
        if (edit.cursor < field.width) {
          show_field(field, edit.buffer, edit.cursor);
          break;
        }
        // Typing past the last position accepts the field as Enter does.
        if (current == last) {
          accept_and_end();
          return;
        }
        accept_and_move(current + 1);
        break;
      }
      case Key::Enter:
        if (current == last) {
          accept_and_end();
          return;
        }
        accept_and_move(current + 1);
        break;
      case Key::Down:
      case Key::Tab:
        accept_and_move(current == last ? current : current + 1);
        break;
      case Key::Up:
      case Key::BackTab:
        accept_and_move(current == 0 ? current : current - 1);
        break;
      case Key::PageUp:
      case Key::PageDown:
        accept_and_end();
        return;
      case Key::Escape:
      case Key::EndOfInput:
        show_field(field, field_text(field), -1);
        return;
      case Key::Left:
        edit.untouched = false;
        if (edit.cursor > 0) --edit.cursor;
        show_field(field, edit.buffer, edit.cursor);
        break;
      case Key::Right:
        edit.untouched = false;
        if (edit.cursor < field.width - 1) ++edit.cursor;
        show_field(field, edit.buffer, edit.cursor);
        break;
      case Key::Other:
        break;
    }
  }
}

}  // namespace console
