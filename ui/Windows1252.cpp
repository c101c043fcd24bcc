#include "ui/Windows1252.h"

#include <cstdint>
#include <optional>

#include "pilot/Windows1252.h"

namespace quorvex {
namespace {

constexpr char kUnmappable = '?';

constexpr char16_t kCarriageReturnPicture = 0x240D;
constexpr char16_t kLineFeedPicture = 0x240A;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

// The set's characters all lie in the 16-bit range.
char16_t CharOf(std::uint8_t byte) {
  return static_cast<char16_t>(Windows1252Char(byte));
}

char ByteOf(char16_t c) {
  const std::optional<unsigned char> byte = Windows1252Byte(c);
  return byte ? static_cast<char>(*byte) : kUnmappable;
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
