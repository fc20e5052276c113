// The sound component `TDDSD`: plays short wave sounds through DirectSound 8. It sets up
// the device, ties it to its owner's window, keeps a fixed table of playback channels
// (sound/ddsd_channel.h) into which wave data (sound/ddsd_wave.h) is bound, and owns the
// one reporting path for failures of the component, its wave data and its channels:
// a numbered line in "DDSD_DebugLog.txt", the exception `EDDSD`, and an orderly end of
// the process, governed by three process-wide switches.
//
// Typical use by a form:
//   TDDSD DDSD1([this] { return WindowHandle(); });
//   DDSD1.SetDebugOption({dsoHaltOnError});
//   DDSD1.InitDevice();                                   // once the form is set up
//   TDDSDWaveData appear(DDSD1, path, false);
//   DDSD1.Channel(0)->setWaveData(&appear);
//   DDSD1.Channel(0)->Play();
#pragma once
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/system/directsound.h"
#include "platform/forms/message_box.h"

namespace sound {

class TDDSDChannel;
class TDDSDListener;

// Raised by the reporting path when the exception switch is on; its message is the report.
class EDDSD : public platform::HandlerError {
 public:
  using platform::HandlerError::HandlerError;
};

enum class TDDSDDebugOption : uint8_t { dsoHaltOnError = 0, dsoDebugMessage = 1, dsoExceptOnError = 2 };
constexpr TDDSDDebugOption dsoHaltOnError = TDDSDDebugOption::dsoHaltOnError;
constexpr TDDSDDebugOption dsoDebugMessage = TDDSDDebugOption::dsoDebugMessage;
constexpr TDDSDDebugOption dsoExceptOnError = TDDSDDebugOption::dsoExceptOnError;

// A set of debug options, one bit per member (bit 0 halt, bit 1 log, bit 2 exception).
class TDDSDDebugOptions {
 public:
  constexpr TDDSDDebugOptions() = default;
  constexpr TDDSDDebugOptions(std::initializer_list<TDDSDDebugOption> options) {
    for (TDDSDDebugOption o : options) bits_ |= Bit(o);
  }
  constexpr bool Contains(TDDSDDebugOption o) const { return (bits_ & Bit(o)) != 0; }
  constexpr uint8_t Bits() const { return bits_; }
  constexpr bool operator==(TDDSDDebugOptions other) const { return bits_ == other.bits_; }

 private:
  static constexpr uint8_t Bit(TDDSDDebugOption o) { return static_cast<uint8_t>(1u << static_cast<unsigned>(o)); }
  uint8_t bits_ = 0;
};

// State shared by every instance of the component in this process: the three switches
// (set by each assignment of DebugOption) and the number of log lines written this run.
struct DDSDProcessState {
  bool haltOnError = false;    // dsoHaltOnError: end the process after a failed device call
  bool debugMessage = false;   // dsoDebugMessage: write each report to the debug log
  bool exceptOnError = false;  // dsoExceptOnError: raise EDDSD with each report
  int logSequence = 0;
};
DDSDProcessState& DDSDProcess();

class TDDSD {
 public:
  // `ownerWindow` answers the owner's window handle, creating the window if need be; it
  // is asked once, at start-up. `api` is the device backend (the system's by default).
  explicit TDDSD(std::function<uintptr_t()> ownerWindow,
                 platform::DirectSoundApi& api = platform::SystemDirectSound());
  // Shut-down (see Shutdown); failures it reports cannot leave a destructor and are dropped.
  ~TDDSD();
  TDDSD(const TDDSD&) = delete;
  TDDSD& operator=(const TDDSD&) = delete;

  // Published properties. DebugOption sets the process-wide switches at each assignment;
  // Use3D and ChannelCount are read at start-up, StickyFocus whenever wave data loads.
  TDDSDDebugOptions DebugOption() const { return debugOption_; }
  void SetDebugOption(TDDSDDebugOptions options);
  bool Use3D() const { return use3D_; }
  void SetUse3D(bool on) { use3D_ = on; }
  uint32_t ChannelCount() const { return channelCount_; }
  // At least one channel: 0 counts as 1. Ignored once started (the table keeps its size).
  void SetChannelCount(uint32_t count);
  bool StickyFocus() const { return stickyFocus_; }
  void SetStickyFocus(bool on) { stickyFocus_ = on; }

  // Start-up, once, when the owner has finished loading its description: creates the
  // channels, the device, the primary buffer and (with Use3D) the listener. True once
  // the device is available. Later calls do nothing and answer Available().
  bool InitDevice();
  // Shut-down: frees the channels and the listener holder, releases the listener, the
  // primary buffer and the device, reporting a remaining reference count as a failure.
  // Runs once; the destructor runs it if nobody did.
  void Shutdown();

  // The channel at `index`, or null after reporting an invalid index (which ends the
  // process when the halt switch is on).
  TDDSDChannel* Channel(int32_t index);

  // The reporting path. ReportMessage logs and raises as the switches say and never ends
  // the process; CheckResult reports any code but 0 with its "(Error Code(..))" suffix
  // and then ends the process when the halt switch is on. It answers the code.
  void ReportMessage(const std::u16string& text);
  platform::SoundResult CheckResult(platform::SoundResult code, const std::u16string& text);
  // How many device results CheckResult has taken as failures on this component, whatever
  // the switches did with them: with every switch off the steps run on, and an owner that
  // must not go on with a failed device (the screen's effects) learns of it here.
  int FailedResults() const { return failedResults_; }

  bool Available() const { return available_; }
  platform::SoundHandle DirectSound() const { return directSound_; }
  platform::SoundHandle PrimaryBuffer() const { return primaryBuffer_; }
  platform::SoundHandle Listener3D() const { return listener3D_; }
  TDDSDListener* Listener() const { return listener_.get(); }
  platform::DirectSoundApi& Api() const { return api_; }

 private:
  std::function<uintptr_t()> ownerWindow_;
  platform::DirectSoundApi& api_;
  platform::SoundHandle directSound_ = 0;
  platform::SoundHandle primaryBuffer_ = 0;
  platform::SoundHandle listener3D_ = 0;
  std::vector<std::unique_ptr<TDDSDChannel>> channels_;  // empty until start-up
  uint32_t channelCount_ = 8;
  bool available_ = false;
  bool use3D_ = false;
  std::unique_ptr<TDDSDListener> listener_;
  bool stickyFocus_ = true;
  TDDSDDebugOptions debugOption_;
  bool started_ = false;
  bool shutDown_ = false;
  int failedResults_ = 0;
};

// The debug log's path: the running program's folder followed by "DDSD_DebugLog.txt".
std::u16string DebugLogPath();

}  // namespace sound

#include "sound/ddsd_channel.h"
#include "sound/ddsd_wave.h"
