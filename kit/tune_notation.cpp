/*
 * Translates between tune text and the player's byte code in both directions. CompileTune splits
 * the text into tokens, writes out the repeats, then turns token after token into bytes, adding
 * length and octave codes where a note needs them, and has CheckTune judge the result.
 * TuneNotation walks the bytes and names each one. Both directions feed every byte to a Tracking,
 * because a note byte is only an offset from the octave in force and means nothing without the
 * codes before it.
 */
#include "kit/tune_notation.h"

#include <array>
#include <charconv>
#include <optional>

#include "kit/tune_file.h"

namespace pp::kit {
namespace {

// Expanded repeats beyond this many tokens cannot fit in a tune anyway.
constexpr std::size_t kMaxExpandedTokens = 100000;
// This is d6: 2 semitones above c plus 12 * 5. It is also the highest note reachable from base 48,
// the highest base CompileTune picks, with the largest offset, 14.
constexpr int kHighestPitch = 62;

// The word is a view into the source text, which must outlive the tokens. Copies made by a repeat
// keep their line and column, so errors point at the written note.
struct Token {
  std::string_view word;
  int line = 0;
  int column = 1;
  // "FILE:LINE:COLUMN: ", where a message about the token begins.
  std::string Place(const std::string& file) const {
    return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
  }
};

// An empty field means the value is not known: at the start, after a restart, or, for base, after
// an octave code outside OctaveTable. CompileTune then writes the code again rather than rely on
// an earlier one.
struct Tracking {
  std::optional<int> base;
  std::optional<int> length;
  std::optional<int> unit;

  // What the player's state is after code b.
  void After(std::uint8_t b) {
    if (b < kTuneOctave) {
      length = b;
    } else if (b < kTuneUnit) {
      if ((b & 0x1F) < static_cast<int>(OctaveTable.size())) {
        base = OctaveTable[b & 0x1F];
      } else {
        base.reset();
      }
    } else if (b < kTuneNote) {
      unit = b & 0x1F;
    } else if (b == kTuneRestart) {
      *this = Tracking{};
    }
  }
};

// Reads decimal or 0x hexadecimal and demands that the whole word is used, so "12x", an empty word
// and a number too large for int all fail. A minus sign is accepted, which is why callers check
// the lower bound too.
bool ParseInt(std::string_view word, int& value) {
  int base = 10;
  if (word.starts_with("0x") || word.starts_with("0X")) {
    word.remove_prefix(2);
    base = 16;
  }
  if (word.empty()) return false;
  const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  return ec == std::errc() && end == word.data() + word.size();
}

// A comment is recognised only where a token would start: "c3 // x" has one, while "c3//x" is a
// single word. Columns count bytes from 1, a tab as one.
std::vector<Token> Tokenize(std::string_view source) {
  std::vector<Token> tokens;
  int line = 1;
  std::size_t line_start = 0;
  std::size_t i = 0;
  while (i < source.size()) {
    const char c = source[i];
    if (c == '\n') {
      ++line;
      ++i;
      line_start = i;
    } else if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (source.substr(i, 2) == "//") {
      while (i < source.size() && source[i] != '\n') ++i;
    } else {
      std::size_t j = i;
      while (j < source.size() && source[j] != ' ' && source[j] != '\t' && source[j] != '\r' &&
             source[j] != '\n') {
        ++j;
      }
      tokens.push_back(Token{source.substr(i, j - i), line, static_cast<int>(i - line_start) + 1});
      i = j;
    }
  }
  return tokens;
}

// Writes out every [ ... ]*N; place names the file for errors.
Status Expand(const std::vector<Token>& tokens, std::size_t& i, bool inner, std::vector<Token>& out,
              const std::string& file) {
  while (i < tokens.size()) {
    const Token t = tokens[i++];
    if (t.word == "[") {
      std::vector<Token> body;
      if (auto s = Expand(tokens, i, true, body, file); !s) return s;
      // The inner call shares i and returns just after taking its closing token, so that token is
      // at i - 1 and starts with "]*"; the text from position 2 is the count. Thus "[ c3 [ r ]*2
      // ]*3" gives nine tokens.
      const Token close = tokens[i - 1];
      int count = 0;
      if (!ParseInt(close.word.substr(2), count) || count < 1) {
        return Error{close.Place(file) + "a repeat ends with ]*N, N from 1"};
      }
      for (int k = 0; k < count; ++k) {
        // Checked before each copy, so nested repeats with large counts stop here instead of
        // filling memory.
        if (out.size() + body.size() > kMaxExpandedTokens) {
          return Error{t.Place(file) + "the repeats are far too long"};
        }
        out.insert(out.end(), body.begin(), body.end());
      }
    } else if (t.word.starts_with("]")) {
      if (!inner) return Error{t.Place(file) + "']' without its '['"};
      if (!t.word.starts_with("]*")) {
        return Error{t.Place(file) + "a repeat ends with ]*N"};
      }
      return Ok();
    } else {
      out.push_back(t);
    }
  }
  if (inner) return Error{file + ": a '[' is never closed"};
  return Ok();
}

// Pitch 0..62 of a note name such as c3, f#2 or bb4.
std::optional<int> Pitch(std::string_view name) {
  static constexpr std::array<int, 7> kSemitones{9, 11, 0, 2, 4, 5, 7};  // a..g
  if (name.size() < 2 || name[0] < 'a' || name[0] > 'g') return std::nullopt;
  int pitch = kSemitones[name[0] - 'a'];
  name.remove_prefix(1);
  // The size test leaves at least one character for the octave. Example: f#2 is 5 + 1 + 12 = 18,
  // and bb4 is 11 - 1 + 36 = 46. The range check comes last because an accidental can leave the
  // range: cb1 would be -1.
  if (name.size() >= 2 && (name[0] == '#' || name[0] == 'b')) {
    pitch += name[0] == '#' ? 1 : -1;
    name.remove_prefix(1);
  }
  int octave = 0;
  if (!ParseInt(name, octave) || octave < 1 || octave > 6) return std::nullopt;
  pitch += 12 * (octave - 1);
  if (pitch < 0 || pitch > kHighestPitch) return std::nullopt;
  return pitch;
}

// The reverse of Pitch, spelling with sharps only: 46 comes back as a#4, which has the same pitch
// as bb4.
std::string NoteName(int pitch) {
  static constexpr std::array<const char*, 12> kNames{"c",  "c#", "d",  "d#", "e",  "f",
                                                      "f#", "g",  "g#", "a",  "a#", "b"};
  return std::string(kNames[pitch % 12]) + std::to_string(pitch / 12 + 1);
}

// Expects a base that OctaveTable holds; for any other value it returns the first octave code.
std::uint8_t OctaveCodeFor(int base) {
  for (std::size_t n = 0; n < OctaveTable.size(); ++n) {
    if (OctaveTable[n] == base) return static_cast<std::uint8_t>(kTuneOctave + n);
  }
  return kTuneOctave;
}

}  // namespace

Result<std::vector<std::uint8_t>> CompileTune(std::string_view source, std::string_view file_name) {
  const std::string file(file_name);
  const std::vector<Token> raw = Tokenize(source);
  std::vector<Token> tokens;
  std::size_t start = 0;
  if (auto s = Expand(raw, start, false, tokens, file); !s) return Error{s.error()};

  std::vector<std::uint8_t> code;
  Tracking tracking;
  bool has_restart = false;
  int last_line = 1;
  auto emit = [&](std::uint8_t b) {
    code.push_back(b);
    tracking.After(b);
  };
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Token& t = tokens[i];
    const std::string place = t.Place(file);
    last_line = t.line;
    // Reads the number after the current word and steps i over it, so the main loop does not take
    // it for a word of its own.
    auto argument = [&](int low, int high, int& value) -> Status {
      if (i + 1 >= tokens.size() || !ParseInt(tokens[i + 1].word, value) || value < low ||
          value > high) {
        return Error{place + "'" + std::string(t.word) + "' takes a number from " +
                     std::to_string(low) + " to " + std::to_string(high)};
      }
      ++i;
      return Ok();
    };
    int value = 0;
    if (t.word == "len" || t.word == "unit" || t.word == "octave" || t.word == "note" ||
        t.word == "code") {
      const bool is_len = t.word == "len";
      const bool is_unit = t.word == "unit";
      const bool is_octave = t.word == "octave";
      const bool is_note = t.word == "note";
      // Lengths stop at 127 because larger bytes are other codes. The number after "octave" is an
      // index into OctaveTable, not the octave digit of a note name.
      const int high = is_len ? 127 : is_unit ? 31 : is_octave ? 8 : is_note ? 15 : 255;
      if (auto s = argument(0, high, value); !s) return Error{s.error()};
      const int b = is_len      ? value
                    : is_unit   ? kTuneUnit + value
                    : is_octave ? kTuneOctave + value
                    : is_note   ? kTuneNote + value
                                : value;
      emit(static_cast<std::uint8_t>(b));
      // Compares the byte, not the word, so a restart written as a raw "code" also keeps a second
      // one from being added.
      has_restart |= b == kTuneRestart;
    } else if (t.word == "hold") {
      emit(kTuneHold);
    } else if (t.word == "restart") {
      emit(kTuneRestart);
      has_restart = true;
    } else {
      // A note or a rest, with an optional :length.
      std::string_view name = t.word;
      const std::size_t colon = name.find(':');
      if (colon != std::string_view::npos) {
        int length = 0;
        if (!ParseInt(name.substr(colon + 1), length) || length < 0 || length > 127) {
          return Error{place + "a length ':N' is 0 to 127, in '" + std::string(t.word) + "'"};
        }
        name = name.substr(0, colon);
        // A length stays in force until changed, so in "c3:8 d3:8" only the first note writes the
        // length byte.
        if (tracking.length != length) emit(static_cast<std::uint8_t>(length));
      }
      if (name == "r") {
        emit(kTuneNote);
      } else if (const auto pitch = Pitch(name)) {
        // A note byte reaches 15 pitches, base to base + 14, since offset 0 is the rest; the
        // octave in force is kept while the pitch fits. For f#2, pitch 18, with no base known,
        // base 12 is chosen and the byte is kTuneNote + 7. The cap of 48 lets d6 fit: 62 - 48 =
        // 14. emit updates tracking, so base already holds the new octave when the note byte is
        // computed.
        if (!tracking.base || *pitch < *tracking.base || *pitch - *tracking.base > 14) {
          emit(OctaveCodeFor(std::min(48, *pitch / 12 * 12)));
        }
        emit(static_cast<std::uint8_t>(kTuneNote + *pitch - *tracking.base + 1));
      } else {
        return Error{place + "'" + std::string(t.word) +
                     "' is no note (c1 to d6), rest, or tune word"};
      }
    }
    if (code.size() > kTuneBytes) {
      return Error{place + "the tune passes the " + std::to_string(kTuneBytes) +
                   " bytes the player reads"};
    }
  }
  if (!has_restart) {
    emit(kTuneRestart);
    if (code.size() > kTuneBytes) {
      return Error{file + ":" + std::to_string(last_line) + ": the tune and its restart pass the " +
                   std::to_string(kTuneBytes) + " bytes the player reads"};
    }
  }
  // CheckTune's messages carry no place, so the last token's line stands in. It runs after the
  // restart is added, since it requires one.
  if (auto s = CheckTune(code); !s) {
    return Error{file + ":" + std::to_string(last_line) + ": " + s.error()};
  }
  return code;
}

std::string TuneNotation(std::span<const std::uint8_t> code) {
  std::string out;
  std::size_t on_line = 0;
  Tracking tracking;
  for (const std::uint8_t b : code) {
    std::string word;
    if (b < kTuneOctave) {
      word = "len " + std::to_string(b);
    } else if (b <= kTuneLastNamedOctave) {
      word = "octave " + std::to_string(b - kTuneOctave);
    } else if (b >= kTuneUnit && b < kTuneNote) {
      word = "unit " + std::to_string(b - kTuneUnit);
    } else if (b == kTuneNote) {
      word = "r";
    } else if (b > kTuneNote && b < kTuneNote + 16) {
      // Undoes the offset of CompileTune: base 12 and kTuneNote + 7 give pitch 18, f#2. With no
      // base known there is no name to give, so the raw offset is written.
      word = tracking.base ? NoteName(*tracking.base + b - kTuneNote - 1)
                           : "note " + std::to_string(b - kTuneNote);
    } else if (b == kTuneHold) {
      word = "hold";
    } else if (b == kTuneRestart) {
      word = "restart";
    } else {
      word = "code " + std::to_string(b);
    }
    // Comes after the word is chosen, so a note is named by the octave set before it.
    tracking.After(b);
    out += on_line == 0 ? "" : " ";
    out += word;
    if (++on_line == 16 || b == kTuneRestart) {
      out += "\n";
      on_line = 0;
    }
  }
  if (on_line != 0) out += "\n";
  return out;
}

}  // namespace pp::kit
