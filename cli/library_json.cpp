#include "cli/library_json.h"

#include <cstdio>
#include <ctime>

#include "files/utf8_text.h"
#include "session/library_columns.h"

namespace {

void AppendString(std::string& out, const std::string& text) {
  out += '"';
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const size_t length = Utf8SequenceAt(text, i);
    if (length == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD
      ++i;
      continue;
    }
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    } else {
      out.append(text, i, length);
    }
    i += length;
  }
  out += '"';
}

void Field(std::string& out, const char* name, const std::string& text) {
  out += ", \"";
  out += name;
  out += "\": ";
  AppendString(out, text);
}

void Field(std::string& out, const char* name, uint64_t value) {
  out += ", \"";
  out += name;
  out += "\": " + std::to_string(value);
}

std::string Hex(const std::string& bytes) {
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

}  // namespace

std::string UtcTimeText(int64_t secondsSince1970) {
  const std::time_t t = static_cast<std::time_t>(secondsSince1970);
  std::tm utc{};
#ifdef _WIN32
  gmtime_s(&utc, &t);
#else
  gmtime_r(&t, &utc);
#endif
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string LibraryJson(const std::vector<LibraryEntry>& entries) {
  std::string out = "[";
  for (size_t k = 0; k < entries.size(); ++k) {
    const LibraryEntry& e = entries[k];
    out += k == 0 ? "\n  {" : ",\n  {";
    out += "\"path\": ";
    AppendString(out, e.path);
    if (!IsValidUtf8(e.path))
      Field(out, "path_hex", Hex(e.path));
    Field(out, "name", e.Name());
    Field(out, "kind", e.kind);
    Field(out, "style", e.kind.empty() || e.kind == kKindWav ? "" : e.oldStyle ? "old" : "new");
    Field(out, "voice_name", e.voiceName);
    Field(out, "rate", static_cast<uint64_t>(e.rate > 0 ? e.rate : 0));
    Field(out, "frames", uint64_t{e.frames});
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", e.seconds);
    out += ", \"seconds\": ";
    out += seconds;
    Field(out, "blocks", uint64_t{e.blocks});
    Field(out, "wire_seconds", LibraryWireSeconds(e));
    Field(out, "size", e.size);
    Field(out, "modified", UtcTimeText(e.mtimeNs / 1000000000));
    Field(out, "sha256", e.sha256);
    Field(out, "added", UtcTimeText(e.added));
    Field(out, "origin", e.origin);
    Field(out, "state", e.state);
    Field(out, "damage", e.damage);
    out += ", \"tags\": [";
    for (size_t t = 0; t < e.tags.size(); ++t) {
      if (t > 0)
        out += ", ";
      AppendString(out, e.tags[t]);
    }
    out += "]";
    Field(out, "note", e.note);
    out += "}";
  }
  out += entries.empty() ? "]\n" : "\n]\n";
  return out;
}
