// The full-screen form of the screen saver: background picture, the well, balls carrying
// the characters of falling idioms, and the reading and meaning bars beside completed
// rows. The play itself is a model (screen/play_model.h); the form is its view: it makes
// its controls from the model and the geometry, and each timer handler runs one step of
// the model and applies the step's report to the controls, the sounds and the timers.
// The timers belong to the platform, so a test can run a whole game on the headless
// backend without a window.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/timing/display_rest.h"
#include "platform/forms/form.h"
#include "platform/pictures/picture_decode_worker.h"
#include "platform/base/random.h"
#include "screen/monitor_covers.h"
#include "screen/play_model.h"
#include "screen/screen_events.h"
#include "screen/screen_geometry.h"
#include "sound/screen_sound_component.h"

struct ScreenOptions {
  // A fixed seed replaces both seedings from the clock, so a run can be replayed.
  bool fixedSeed = false;
  uint64_t seed = 0;
  ScreenObserver* observer = nullptr;
  // Sound is off entirely (no device is opened): used by the simulator and soak tests.
  bool withoutSoundDevice = false;
  // Background pictures are decoded on the play's own thread, each before the step that
  // asked for it goes on, instead of on a worker: the simulator and the tests see the same
  // frames every run.
  bool waitForPictures = false;
  // A narrow portrait screen stacks the bars above the well (ScreenGeometry): the browser
  // allows it, for phones; the Windows screen keeps the bars beside the rows on every screen.
  bool mayStackBars = false;
};

// The controls that show the play's word slots, [slot][letter] like the model's slots.
struct PlayControls {
  std::vector<std::array<platform::PictureControl*, 4>> BallImages;
  std::vector<std::array<platform::LabelControl*, 4>> LetterLabels;
  std::vector<platform::LabelControl*> MeaningLabels;
  std::vector<platform::LabelControl*> ReadingLabels;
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
  void FormMouseDown(platform::MouseButton button, int x, int y);
  bool WMSysCommand(unsigned command);
  void Timer1Timer();
  void SeikaiTimerTimer();
  void MusicTimerTimer();

  // Play steps.
  void ResetField();
  void ChooseNextIdiom();
  void DropNextBall();

  // Read access for tests and the simulator.
  const PlayModel& Model() const { return model_; }
  const PlayField& Field() const { return model_.Field(); }
  const WordPools& Pools() const { return model_.Pools(); }
  const PlayControls& Controls() const { return controls_; }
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
  platform::Timer* PictureTimer = nullptr;
  static constexpr int kPictureLookMs = 15;

 private:
  void CreateDesignControls();
  void ScaleFontsToDpi();
  void LoadFormPictures();
  void CreatePlayControls();
  void LoadScreenSettings();
  // Backgrounds (screen/screen_background.cpp): decoded off the play's thread; the play
  // goes on meanwhile over the picture shown before (black at the start).
  struct BackgroundRequest {
    int index = -1;       // the picture being decoded
    bool atStart = false;  // the first background: a refused one passes to the next
    int drawn = 0;         // at the start: the picture drawn at random
    size_t tried = 0;      // at the start: how many of the list were tried
  };
  void ChooseFirstBackground();
  void RequestBackground(int index, const BackgroundRequest& request);
  void PictureTimerTimer();
  void BackgroundDecoded(const platform::DecodedPicture& decoded);
  void ShowBackground(std::shared_ptr<const platform::Bitmap> picture);
  void SeedFromClock();
  void EndScreen();
  void ApplyStep(const StepReport& report);
  void SyncSlot(int slot);
  void AnswerEvent(const PlayEvent& event);
  void RunTimer(const NextTimer& next);
  void LayOutScreen(const platform::Size& screen, int dpi);
  platform::Rect CellRect(int row, int column) const;
  void StackBars();
  int StackedBarHeight(const platform::LabelControl& bar);
  void PlayEffect(int channel);

  ScreenOptions options_;
  ScreenGeometry geometry_;
  platform::Random random_;  // shared by the play and the music player, in draw order
  PlayModel model_{random_};
  PlayControls controls_;
  std::array<std::shared_ptr<const platform::Bitmap>, 4> ballPictures_;
  std::vector<std::u16string> pictureList_;
  platform::Size backgroundFit_;  // the size backgrounds are decoded for (BackgroundFit)
  std::u16string exeFolder_, userDataFolder_;
  bool imiHyoji_ = false, sound_ = true, noShow_ = false;
  int mouseX0_ = -1, mouseY0_ = -1;
  bool closing_ = false;
  bool cursorHidden_ = false;
  std::unique_ptr<ScreenSound> sound_effects_;
  std::unique_ptr<platform::DisplayRest> displayRest_;
  std::unique_ptr<MonitorCovers> covers_;  // the monitors beside the primary
  std::unique_ptr<platform::PictureDecodeWorker> backgrounds_;
  BackgroundRequest backgroundRequest_;
  bool takingWaitedPictures_ = false;
  std::unordered_map<std::u16string, int> stackedHeights_;  // by font and caption (StackBars)
};
