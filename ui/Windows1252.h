// The game's single-byte texts (names, report lines) in Qt's controls: each byte is shown as
// its Windows-1252 character and read back as the same byte (text/Windows1252.h holds the
// set).
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace quorvex {

// The set's rules both ways are text/Windows1252.h's Windows1252ToUtf16 and Utf16ToWindows1252.
QString FromWindows1252(std::string_view bytes);
std::string ToWindows1252(QStringView text);
// A Qt text's own UTF-16 units, for the codec's other questions.
std::u16string_view Utf16Of(QStringView text);

// The report in a multi-line control: CR LF is a line break; a lone CR or LF, which the
// control would take for a line break too, is shown as its control picture and kept.
QString MemoTextFromBytes(std::string_view bytes);
// The inverse for the control's raw text (QTextDocument::toRawText): every line break is read
// back as CR LF.
std::string MemoBytesFromText(QStringView rawText);

}  // namespace quorvex
