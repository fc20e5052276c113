/*
 * Packs painted texts into one flat byte buffer and unpacks them again, so that a single
 * WM_COPYDATA message can carry them to another process. The sender appends a Record and its
 * characters for each text, and the reader walks the same layout from the front. Both sides depend
 * on Record, so a change to its fields has to reach both programs.
 */
#include "platform/win32/painted_text_report.h"

#include <cstring>

namespace platform {
namespace {

// One record as it travels: fixed-size fields of the same layout in 32- and 64-bit programs,
// then `length` UTF-16 code units.
struct Record {
  RECT box;
  LOGFONTW font;
  uint32_t wordWrap;
  uint32_t length;
};

}  // namespace

UINT PaintedTextQueryMessage() {
  static const UINT message = RegisterWindowMessageW(kPaintedTextQuery);
  return message;
}

LOGFONTW LogFontOf(HFONT font) {
  LOGFONTW log = {};
  if (font) GetObjectW(font, sizeof(log), &log);
  return log;
}

void SendPaintedTexts(HWND from, HWND asker, const std::vector<PaintedText>& texts) {
  if (!IsWindow(asker)) return;
  std::vector<char> bytes;
  for (const PaintedText& text : texts) {
    const Record record{text.box, text.font, text.wordWrap ? 1u : 0u, static_cast<uint32_t>(text.text.size())};
    const size_t at = bytes.size();
    bytes.resize(at + sizeof(record) + text.text.size() * sizeof(wchar_t));
    // Copied bytewise because records are not aligned: a 116-byte Record and three characters (6
    // bytes) put the next one at offset 122.
    std::memcpy(bytes.data() + at, &record, sizeof(record));
    if (!text.text.empty())
      std::memcpy(bytes.data() + at + sizeof(record), text.text.data(), text.text.size() * sizeof(wchar_t));
  }
  COPYDATASTRUCT data = {kPaintedTextData, static_cast<DWORD>(bytes.size()), bytes.data()};
  DWORD_PTR result = 0;
  // The call waits until the asker has handled the message or the wait fails, so `bytes` needs to
  // live only this long.
  SendMessageTimeoutW(asker, WM_COPYDATA, reinterpret_cast<WPARAM>(from), reinterpret_cast<LPARAM>(&data),
                      SMTO_ABORTIFHUNG, 5000, &result);
}

std::vector<PaintedText> ReadPaintedTexts(const COPYDATASTRUCT& data) {
  std::vector<PaintedText> texts;
  if (data.dwData != kPaintedTextData || (data.cbData && !data.lpData)) return texts;
  const char* bytes = static_cast<const char*>(data.lpData);
  size_t at = 0;
  while (data.cbData - at >= sizeof(Record)) {
    Record record;
    std::memcpy(&record, bytes + at, sizeof(record));
    at += sizeof(record);
    // Dividing the bytes left, instead of multiplying `length`, keeps a huge length from
    // overflowing a 32-bit size_t.
    if (record.length > (data.cbData - at) / sizeof(wchar_t)) return {};
    PaintedText text;
    text.box = record.box;
    text.font = record.font;
    text.wordWrap = record.wordWrap != 0;
    text.text.resize(record.length);
    if (record.length) std::memcpy(&text.text[0], bytes + at, record.length * sizeof(wchar_t));
    at += record.length * sizeof(wchar_t);
    texts.push_back(std::move(text));
  }
  // A leftover too short for a Record discards the whole list, not just the tail.
  return at == data.cbData ? texts : std::vector<PaintedText>{};
}

}  // namespace platform
