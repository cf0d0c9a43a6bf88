// The help of the command line, wrapped to fit an 80-column terminal: a long description goes on
// under itself rather than past the edge.
#pragma once

#include <CLI/CLI.hpp>
#include <cstddef>
#include <string>

constexpr size_t kHelpWidth = 80;

// Breaks every line longer than `width` at spaces. A continued line starts under the text it
// continues: under the description when the line has a left column ("  --in DEV   MIDI input"),
// under the first word otherwise. A word longer than the room stays whole.
std::string WrapHelp(const std::string& text, size_t width = kHelpWidth);

class WrappingFormatter : public CLI::Formatter {
 public:
  WrappingFormatter();
  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override;
  // "--resample", not CLI11's "--resample{36000}".
  std::string make_option_name(const CLI::Option* option, bool isPositional) const override;
  // What an option takes ("DEV", "[=36000|18000|9000]"), and nothing about how CLI11 checks it
  // ("REQUIRED", "Needs: --resample"): the descriptions say that in words.
  std::string make_option_opts(const CLI::Option* option) const override;
};
