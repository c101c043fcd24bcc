#include "ui/Windows1252.h"

#include <array>
#include <cstdint>

namespace quorvex {
namespace {

// Characters of 0x80..0x9F; the rest of the set is Latin-1.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
constexpr std::uint8_t kHighControlsFirst = 0x80;
constexpr char kUnmappable = '?';

constexpr char16_t kCarriageReturnPicture = 0x240D;
constexpr char16_t kLineFeedPicture = 0x240A;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

char16_t CharOf(std::uint8_t byte) {
  if (byte >= kHighControlsFirst && byte < kHighControlsFirst + kHighControls.size()) {
    return kHighControls[byte - kHighControlsFirst];
  }
  return byte;
}

char ByteOf(char16_t c) {
  if (c < kHighControlsFirst || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) return static_cast<char>(kHighControlsFirst + i);
  }
  return kUnmappable;
}

void AppendEncoded(std::string& out, QStringView text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    // A character beyond the 16-bit range is one character: one "?".
    if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      out += kUnmappable;
      ++i;
      continue;
    }
    out += ByteOf(c.unicode());
  }
}

}  // namespace

QString FromWindows1252(std::string_view bytes) {
  QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    text[static_cast<qsizetype>(i)] = QChar(CharOf(static_cast<std::uint8_t>(bytes[i])));
  }
  return text;
}

std::string ToWindows1252(QStringView text) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(text.size()));
  AppendEncoded(bytes, text);
  return bytes;
}

QString MemoTextFromBytes(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      text += QChar('\n');
      ++i;
    } else if (bytes[i] == '\r') {
      text += QChar(kCarriageReturnPicture);
    } else if (bytes[i] == '\n') {
      text += QChar(kLineFeedPicture);
    } else {
      text += QChar(CharOf(static_cast<std::uint8_t>(bytes[i])));
    }
  }
  return text;
}

std::string MemoBytesFromText(QStringView rawText) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(rawText.size()));
  qsizetype runStart = 0;
  auto flushRun = [&](qsizetype end) {
    AppendEncoded(bytes, rawText.sliced(runStart, end - runStart));
  };
  for (qsizetype i = 0; i < rawText.size(); ++i) {
    const char16_t c = rawText[i].unicode();
    const char* replacement = nullptr;
    if (c == kParagraphSeparator || c == kLineSeparator || c == u'\n') {
      replacement = "\r\n";
    } else if (c == kCarriageReturnPicture) {
      replacement = "\r";
    } else if (c == kLineFeedPicture) {
      replacement = "\n";
    }
    if (replacement == nullptr) continue;
    flushRun(i);
    bytes += replacement;
    runStart = i + 1;
  }
  flushRun(rawText.size());
  return bytes;
}

}  // namespace quorvex
