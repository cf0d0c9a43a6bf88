#include "cli/help_format.h"

#include <sstream>

namespace {

constexpr size_t kLeftColumn = 26;

// Where a continuation of `line` starts: after the gap of two or more spaces that ends its left
// column, or at its first word when it has none.
size_t HangingIndent(const std::string& line) {
  const size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos)
    return 0;
  const size_t gap = line.find("  ", first);
  if (gap != std::string::npos) {
    const size_t text = line.find_first_not_of(' ', gap);
    if (text != std::string::npos && text <= kLeftColumn)
      return text;
  }
  return first;
}

void WrapLine(const std::string& line, size_t width, std::string& out) {
  if (line.size() <= width) {
    out += line + "\n";
    return;
  }
  const size_t indent = HangingIndent(line);
  std::string rest = line;
  bool firstPart = true;
  while (rest.size() > width) {
    const size_t from = firstPart ? indent : indent + 1;
    size_t cut = rest.rfind(' ', width);
    if (cut == std::string::npos || cut < from) {
      cut = rest.find(' ', width);  // a word longer than the room stays whole
      if (cut == std::string::npos)
        break;
    }
    out += rest.substr(0, cut) + "\n";
    const size_t next = rest.find_first_not_of(' ', cut);
    if (next == std::string::npos) {
      rest.clear();
      break;
    }
    rest = std::string(indent, ' ') + rest.substr(next);
    firstPart = false;
  }
  if (!rest.empty())
    out += rest + "\n";
}

}  // namespace

std::string WrapHelp(const std::string& text, size_t width) {
  std::string out;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line))
    WrapLine(line, width, out);
  if (!text.empty() && text.back() != '\n' && !out.empty())
    out.pop_back();
  return out;
}

WrappingFormatter::WrappingFormatter() {
  column_width(kLeftColumn);
}

std::string WrappingFormatter::make_help(const CLI::App* app, std::string name,
                                         CLI::AppFormatMode mode) const {
  return WrapHelp(CLI::Formatter::make_help(app, std::move(name), mode));
}

std::string WrappingFormatter::make_option_name(const CLI::Option* option,
                                                bool isPositional) const {
  const std::string name = CLI::Formatter::make_option_name(option, isPositional);
  std::string shown;
  bool inDefault = false;
  for (const char c : name) {
    if (c == '{')
      inDefault = true;
    else if (c == '}')
      inDefault = false;
    else if (!inDefault)
      shown += c;
  }
  return shown;
}

std::string WrappingFormatter::make_option_opts(const CLI::Option* option) const {
  // A positional's name says what it is ("FILE").
  if (option->get_positional() || option->get_type_size() == 0)
    return "";
  const std::string type = option->get_type_name();
  if (type.empty())
    return "";
  // An optional value is written against the name: "--resample[=RATE]".
  return (type.front() == '[' ? "" : " ") + type;
}
