// The full-screen form of the screen saver: background picture, the well, balls carrying
// the characters of falling idioms, and the reading and meaning bars beside completed
// rows. Its handlers each do one step and return; the timers belong to the platform, so
// a test can run a whole game on the headless backend without a window.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/form.h"
#include "platform/random.h"
#include "screen/monitor_covers.h"
#include "screen/play_field.h"
#include "screen/screen_events.h"
#include "screen/screen_geometry.h"
#include "screen/screen_sound.h"

struct ScreenOptions {
  // A fixed seed replaces both seedings from the clock, so a run can be replayed.
  bool fixedSeed = false;
  uint64_t seed = 0;
  ScreenObserver* observer = nullptr;
  // Sound is off entirely (no device is opened): used by the simulator and soak tests.
  bool withoutSoundDevice = false;
};

class TPomuranScrForm : public platform::Form {
 public:
  explicit TPomuranScrForm(const ScreenOptions& options = ScreenOptions());
  ~TPomuranScrForm() override;

  // Event handlers.
  void FormCreate();
  void FormShow();
  void FormClose();
  void FormDestroy();
  void FormKeyDown(unsigned key, unsigned shift);
  void FormMouseMove(int x, int y);
  void ImgHaikeiMouseMove(int x, int y);
  void ImgHaikeiMouseDown(platform::MouseButton button, int x, int y);
  bool WMSysCommand(unsigned command);
  void Timer1Timer();
  void SeikaiTimerTimer();
  void MusicTimerTimer();

  // Play steps.
  void ResetField();
  void ChooseNextIdiom();
  void DropNextBall();

  // Read access for tests and the simulator.
  const PlayField& Field() const { return field_; }
  const WordPools& Pools() const { return pools_; }
  const ScreenGeometry& Geometry() const { return geometry_; }
  MonitorCovers& Covers() { return *covers_; }
  const std::vector<std::u16string>& PictureList() const { return pictureList_; }
  bool Closing() const { return closing_; }
  bool ImiHyoji() const { return imiHyoji_; }
  bool SoundOn() const { return sound_; }
  bool NoShow() const { return noShow_; }
  const std::u16string& ExeFolder() const { return exeFolder_; }
  const std::u16string& UserDataFolder() const { return userDataFolder_; }
  ScreenSound& Sounds() { return *sound_effects_; }

  platform::PictureControl* ImgHaikei = nullptr;
  platform::PictureControl* Img1 = nullptr;
  std::array<platform::PictureControl*, 4> ImgBall{};
  platform::LabelControl* Lbl1 = nullptr;
  platform::LabelControl* LblImi0 = nullptr;
  platform::LabelControl* LblYomi0 = nullptr;
  platform::LabelControl* LblMusicName = nullptr;
  platform::PictureControl* Img2 = nullptr;
  platform::Timer* Timer1 = nullptr;
  platform::Timer* SeikaiTimer = nullptr;
  platform::Timer* MusicTimer = nullptr;

 private:
  void CreateDesignControls();
  void ScaleDesignToDpi();
  void CreatePlayControls();
  void LoadScreenSettings();
  void ChooseFirstBackground();
  bool LoadBackground(int index);
  void SeedFromClock();
  void EndScreen();
  void MoveBallToColumn(int column);
  bool ColumnBlocked(int column) const;
  void StartCompletion();
  void ToggleBallsOfRow(int row);
  void SetBallsOfRowVisible(int row, bool visible);
  void RemoveBottomRow();
  void FinishClearing();
  void PlayEffect(int channel);

  ScreenOptions options_;
  ScreenGeometry geometry_;
  PlayField field_;
  WordPools pools_;
  platform::Random random_;
  std::array<std::shared_ptr<const platform::Bitmap>, 4> ballPictures_;
  std::vector<std::u16string> pictureList_;
  std::u16string exeFolder_, userDataFolder_;
  bool imiHyoji_ = false, sound_ = true, noShow_ = false;
  int mouseX0_ = -1, mouseY0_ = -1;
  bool closing_ = false;
  bool cursorHidden_ = false;
  std::unique_ptr<ScreenSound> sound_effects_;
  std::unique_ptr<MonitorCovers> covers_;  // the monitors beside the primary
};
