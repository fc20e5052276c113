// Playback channels of the sound component and the two holders of 3D parameters. A
// channel is one voice: it plays a duplicate of a wave data's buffer (or, for wave data
// made with effects, that buffer itself) from its start on request. Include sound/ddsd.h.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/system/directsound.h"

namespace sound {

class TDDSD;
class TDDSDGenWave;
class TDDSDChannel;

// A channel's 3D parameters (DS3DBUFFER). No wave data of this system is 3D, so they are
// kept but never sent to the device.
class TDDSDParams3D {
 public:
  explicit TDDSDParams3D(TDDSDChannel& channel);
  TDDSDChannel& Channel() const { return channel_; }
  platform::SoundBuffer3DParams Params;

 private:
  TDDSDChannel& channel_;
};

// The component's listener parameters (DS3DLISTENER); made only when Use3D is set.
class TDDSDListener {
 public:
  // Fills the defaults and, when the component has its 3D listener, sends them to it.
  explicit TDDSDListener(TDDSD& owner);
  TDDSD& Owner() const { return owner_; }
  platform::SoundListenerParams Params;

 private:
  TDDSD& owner_;
};

class TDDSDChannel {
 public:
  explicit TDDSDChannel(TDDSD& owner);
  // Releases Buffer3D, then Buffer (results ignored).
  ~TDDSDChannel();
  TDDSDChannel(const TDDSDChannel&) = delete;
  TDDSDChannel& operator=(const TDDSDChannel&) = delete;

  // Binds wave data (or none, which empties the channel). Does nothing while the
  // component is not available. Wave data that holds no buffer (its load failed and was
  // reported then) leaves the channel empty without a further report, so a missing or
  // broken effect file costs only that effect.
  void setWaveData(TDDSDGenWave* waveData);
  // Plays the bound sound once from its start; a sound still running is restarted. The
  // device's results are not reported; the answer is false when it refused either call
  // (a device that has gone away), true otherwise, an empty channel included.
  bool Play();

  platform::SoundHandle Buffer() const { return buffer_; }
  platform::SoundHandle Buffer3D() const { return buffer3D_; }
  bool Is3D() const { return is3D_; }
  TDDSD& Owner() const { return owner_; }
  // The wave data last bound; not owned, and possibly freed since (the channel's own
  // buffer stays playable).
  TDDSDGenWave* WaveData() const { return waveData_; }
  TDDSDParams3D& Params3D() const { return *params3D_; }

 private:
  void ReleaseBuffers();

  TDDSD& owner_;
  platform::SoundHandle buffer_ = 0;
  platform::SoundHandle buffer3D_ = 0;
  bool is3D_ = false;
  TDDSDGenWave* waveData_ = nullptr;
  std::unique_ptr<TDDSDParams3D> params3D_;
};

}  // namespace sound
