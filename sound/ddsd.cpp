// The sound component: start-up, channel access, reporting path and shut-down.
#include "sound/ddsd.h"

#include <cstdio>

#include "platform/system/files.h"
#include "platform/system/paths.h"
#include "platform/text/text.h"

namespace sound {
namespace {

constexpr platform::SoundResult kOk = 0;

// Goes through unsigned char so that a byte of 0x80 or above is not sign-extended into a wrong
// UTF-16 unit.
std::u16string Ascii(const char* s) {
  std::u16string out;
  while (*s) out += static_cast<char16_t>(static_cast<unsigned char>(*s++));
  return out;
}

}  // namespace

DDSDProcessState& DDSDProcess() {
  static DDSDProcessState state;
  return state;
}

std::u16string DebugLogPath() {
  return platform::FolderOfPath(platform::ExecutablePath()) + u"DDSD_DebugLog.txt";
}

// The halt switch goes on here for the whole process, so constructing a second component also
// replaces the switches an earlier one had set.
TDDSD::TDDSD(std::function<uintptr_t()> ownerWindow, platform::DirectSoundApi& api)
    : ownerWindow_(std::move(ownerWindow)), api_(api) {
  SetDebugOption({dsoHaltOnError});
}

TDDSD::~TDDSD() {
  try {
    Shutdown();
  } catch (...) {
    // A report raised during shut-down has nowhere to go from a destructor.
  }
}

void TDDSD::SetDebugOption(TDDSDDebugOptions options) {
  debugOption_ = options;
  DDSDProcessState& state = DDSDProcess();
  state.haltOnError = options.Contains(dsoHaltOnError);
  state.debugMessage = options.Contains(dsoDebugMessage);
  state.exceptOnError = options.Contains(dsoExceptOnError);
}

void TDDSD::SetChannelCount(uint32_t count) {
  if (started_) return;
  channelCount_ = count == 0 ? 1 : count;
}

bool TDDSD::InitDevice() {
  if (started_) return available_;
  started_ = true;
  // The switches are process-wide and another instance may have changed them since, so this
  // component's own options are put back before its first device call.
  SetDebugOption(debugOption_);

  // The table is filled before the device is tried, so Channel answers valid indexes even when no
  // device can be opened.
  channels_.clear();
  for (uint32_t i = 0; i < channelCount_; ++i) channels_.push_back(std::make_unique<TDDSDChannel>(*this));

  available_ = false;
  // These two failures bypass CheckResult: they are neither logged nor counted, and the halt
  // switch does not act on them. The caller learns of them only from the false result, and
  // available_ stays false.
  if (api_.CreateDevice(&directSound_) != kOk) return false;
  if (api_.Initialize(directSound_) != kOk) return false;
  available_ = true;

  CheckResult(api_.SetCooperativeLevel(directSound_, ownerWindow_ ? ownerWindow_() : 0, platform::kCooperativePriority),
              u"DirectSoundの協調レベルの設定に失敗しました");

  platform::SoundBufferDesc desc;
  desc.flags = platform::kBufferPrimary | (use3D_ ? platform::kBufferCtrl3D : 0);
  CheckResult(api_.CreateSoundBuffer(directSound_, desc, &primaryBuffer_), u"一次バッファの作成に失敗しました");
  if (!use3D_) return true;

  if (primaryBuffer_) {
    CheckResult(api_.QueryListener(primaryBuffer_, &listener3D_), u"DirectSound3D Listenerの作成に失敗しました");
  }
  if (listener3D_) listener_ = std::make_unique<TDDSDListener>(*this);
  return true;
}

void TDDSD::Shutdown() {
  if (shutDown_) return;
  shutDown_ = true;
  if (!channels_.empty()) {
    // Slots are emptied in place and the table keeps its length until the end, so a valid index
    // asked for meanwhile yields null instead of a report.
    for (auto& channel : channels_) channel.reset();  // each releases its own buffers
  }
  listener_.reset();
  if (listener3D_) {
    platform::SoundHandle h = listener3D_;
    // Cleared before the release is checked, because CheckResult may throw and the member must not
    // keep a released handle.
    listener3D_ = 0;
    CheckResult(api_.Release(h), u"DirectSound3D Listnerの解放に失敗しました");
  }
  if (primaryBuffer_) {
    platform::SoundHandle h = primaryBuffer_;
    primaryBuffer_ = 0;
    CheckResult(api_.Release(h), u"一次バッファの解放に失敗しました");
  }
  if (directSound_) {
    platform::SoundHandle h = directSound_;
    directSound_ = 0;
    CheckResult(api_.Release(h), u"DirectSoundの解放に失敗しました");
  }
  channels_.clear();
}

TDDSDChannel* TDDSD::Channel(int32_t index) {
  // The sign is tested before the cast. With 8 channels, index 8 is reported with the range 0 to
  // 7; before InitDevice the table is empty and no index is accepted.
  if (index >= 0 && static_cast<uint32_t>(index) < channels_.size()) return channels_[index].get();
  char text[160];
  std::snprintf(text, sizeof text, "%d", index);
  std::u16string message = u"チャンネル番号" + Ascii(text) + u"は無効です、";
  std::snprintf(text, sizeof text, "%d", 0);
  message += Ascii(text) + u"～";
  std::snprintf(text, sizeof text, "%d", static_cast<int>(channelCount_) - 1);
  message += Ascii(text) + u"の範囲で指定してください";
  ReportMessage(message);
  if (DDSDProcess().haltOnError) platform::HaltProcess(0);
  return nullptr;
}

void TDDSD::ReportMessage(const std::u16string& text) {
  DDSDProcessState& state = DDSDProcess();
  if (state.debugMessage) {
    const std::u16string path = DebugLogPath();
    char number[32];
    // The number is padded to five digits, so the first line of a run begins "debug#00001 ... ".
    std::snprintf(number, sizeof number, "debug#%.5d ... ", state.logSequence + 1);
    const std::string line = number + platform::ToAnsi(text) + "\r\n";
    // The first line of a run starts the file anew; later lines are appended, so the
    // earlier ones are never read back or rewritten.
    const bool written =
        state.logSequence == 0 ? platform::WriteFileBytes(path, line) : platform::AppendFileBytes(path, line);
    // Thrown even with the exception switch off. The sequence has not advanced, so if the first
    // line fails, the next report starts the file anew again.
    if (!written) throw platform::HandlerError(u"I/O エラー: " + path);
    state.logSequence++;
  }
  if (state.exceptOnError) throw EDDSD(text);
}

platform::SoundResult TDDSD::CheckResult(platform::SoundResult code, const std::u16string& text) {
  if (code == 0) return 0;
  // Counted before reporting, since ReportMessage may throw; in that case the halt below is not
  // reached either.
  failedResults_++;
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, "(Error Code(%X))", static_cast<unsigned>(code));
  ReportMessage(text + Ascii(suffix));
  if (DDSDProcess().haltOnError) platform::HaltProcess(0);
  return code;
}

}  // namespace sound
