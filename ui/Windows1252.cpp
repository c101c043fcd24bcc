/*
 * Passes plain text straight to the shared codec, while the two memo functions also translate line
 * ends and must agree on the same picture characters for a round trip to hold.
 */
#include "ui/Windows1252.h"

#include "text/Windows1252.h"

namespace quorvex {
namespace {

constexpr char16_t kCarriageReturnPicture = 0x240D;
constexpr char16_t kLineFeedPicture = 0x240A;
constexpr char16_t kLineSeparator = 0x2028;
constexpr char16_t kParagraphSeparator = 0x2029;

}  // namespace

// The view borrows the characters of `text`, so it must not outlive them.
std::u16string_view Utf16Of(QStringView text) {
  return {text.utf16(), static_cast<std::size_t>(text.size())};
}

QString FromWindows1252(std::string_view bytes) {
  return QString::fromStdU16String(Windows1252ToUtf16(bytes));
}

std::string ToWindows1252(QStringView text) {
  return Utf16ToWindows1252(Utf16Of(text));
}

QString MemoTextFromBytes(std::string_view bytes) {
  QString text;
  text.reserve(static_cast<qsizetype>(bytes.size()));
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // A CR as the last byte counts as lone: "A\r\n\r" becomes A, a line break, then U+240D.
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
      text += QChar('\n');
      ++i;
    } else if (bytes[i] == '\r') {
      text += QChar(kCarriageReturnPicture);
    } else if (bytes[i] == '\n') {
      text += QChar(kLineFeedPicture);
    } else {
      // Without the unsigned cast, bytes from 0x80 up would turn negative where char is signed.
      text += QChar(static_cast<char16_t>(Windows1252Char(static_cast<unsigned char>(bytes[i]))));
    }
  }
  return text;
}

std::string MemoBytesFromText(QStringView rawText) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(rawText.size()));
  qsizetype runStart = 0;
  // Encodes the ordinary characters from runStart up to `end`, exclusive; an empty run adds
  // nothing.
  auto flushRun = [&](qsizetype end) {
    bytes += Utf16ToWindows1252(Utf16Of(rawText.sliced(runStart, end - runStart)));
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
  // The text after the last replacement is still pending here: in "A\nB", this adds the B.
  flushRun(rawText.size());
  return bytes;
}

}  // namespace quorvex
