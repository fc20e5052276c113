// Creation of the screen form: the design controls, the geometry, every ball, letter and
// bar made once for each of the model's slots, the settings, the background and the
// first ball.
#include "screen/screen_form.h"

#include <algorithm>

#include "platform/backend.h"
#include "platform/forms/embedded_assets.h"
#include "platform/system/monitors.h"
#include "platform/pictures/picture.h"
#include "platform/pictures/picture_decode_worker.h"
#include "platform/system/system.h"
#include "store/added_idioms.h"
#include "store/builtin_idioms.h"
#include "store/folders.h"
#include "screen/scaled_pictures.h"
#include "store/settings_file.h"

using platform::Bitmap;
using platform::Font;
using platform::Rect;

namespace {

platform::FormStyle ScreenStyle() {
  platform::FormStyle style;
  style.caption = u"ぽむらんセーバー";
  style.className = u"TPomuranScrForm";
  style.borderless = true;
  style.topMost = true;
  style.toolWindow = true;
  return style;
}

// A form picture from the program, or a plain square of `fallback` colour when the
// program was built without it.
std::shared_ptr<const Bitmap> FormPicture(const char* name, int width, int height, platform::Color fallback) {
  Bitmap picture;
  if (!platform::DecodePicture(platform::EmbeddedAsset(name), picture)) picture = Bitmap(width, height, fallback);
  return std::make_shared<const Bitmap>(std::move(picture));
}

// The size the background is decoded for: it is drawn stretched over the primary screen
// and over every other monitor, so a picture that covers the largest of them in each
// direction shows as sharp as the full-size picture would, on every monitor.
platform::Size BackgroundFit(const platform::Size& primary, const std::vector<platform::MonitorInfo>& monitors) {
  platform::Size fit = primary;
  for (const platform::MonitorInfo& monitor : monitors) {
    fit.width = std::max(fit.width, monitor.bounds.width);
    fit.height = std::max(fit.height, monitor.bounds.height);
  }
  return fit;
}

const Font kLetterFont{u"ＭＳ Ｐ明朝", 28, platform::kBold, platform::clYellow};
const Font kMeaningFont{u"ＭＳ Ｐ明朝", 20, 0, platform::clWhite};
const Font kReadingFont{u"ＭＳ Ｐ明朝", 24, 0, platform::clYellow};
const Font kMusicNameFont{u"ＭＳ Ｐゴシック", 16, 0, platform::clGreen};

}  // namespace

TPomuranScrForm::TPomuranScrForm(const ScreenOptions& options)
    : platform::Form(ScreenStyle()), options_(options), random_(options.seed) {
  CreateDesignControls();
  FormCreate();
}

TPomuranScrForm::~TPomuranScrForm() { FormDestroy(); }

void TPomuranScrForm::CreateDesignControls() {
  SetBackgroundColor(platform::clBlue);
  SetColorKey(true, platform::clBlue);

  ImgHaikei = AddPicture();
  ImgHaikei->SetStretch(true);

  Img1 = AddPicture();
  Img1->SetVisible(false);

  // The ball templates' and the well frame's pictures come with the screen's DPI
  // (LoadFormPictures).
  for (int colour = 0; colour < 4; ++colour) {
    ImgBall[colour] = AddPicture();
    ImgBall[colour]->SetVisible(false);
    ImgBall[colour]->SetAutoSize(true);
    ImgBall[colour]->SetTransparent(true, platform::clBlack);
  }

  Lbl1 = AddLabel();
  Lbl1->SetVisible(false);
  Lbl1->SetFont(kLetterFont);
  Lbl1->SetBackground(true);

  LblImi0 = AddLabel();
  LblImi0->SetVisible(false);
  LblImi0->SetAutoSize(false);
  LblImi0->SetWordWrap(true);
  LblImi0->SetBackground(false, platform::clPurple);
  LblImi0->SetFont(kMeaningFont);

  LblYomi0 = AddLabel();
  LblYomi0->SetVisible(false);
  LblYomi0->SetAutoSize(false);
  LblYomi0->SetAlignment(platform::TextAlign::Right);
  LblYomi0->SetWordWrap(true);
  LblYomi0->SetBackground(false, platform::clGreen);
  LblYomi0->SetFont(kReadingFont);

  LblMusicName = AddLabel();
  LblMusicName->SetVisible(false);
  LblMusicName->SetBackground(false, platform::clSilver);
  LblMusicName->SetFont(kMusicNameFont);

  Img2 = AddPicture();
  Img2->SetTransparent(true, platform::clBlack);
  Img2->SetStretch(true);

  Timer1 = AddTimer();
  Timer1->SetInterval(750);
  Timer1->OnTimer = [this] { Timer1Timer(); };
  SeikaiTimer = AddTimer();
  SeikaiTimer->SetInterval(100);
  SeikaiTimer->OnTimer = [this] { SeikaiTimerTimer(); };
  MusicTimer = AddTimer();
  MusicTimer->SetInterval(1000);
  MusicTimer->OnTimer = [this] { MusicTimerTimer(); };
  // Looks for a background decoded off the play's thread while one is being decoded.
  PictureTimer = AddTimer();
  PictureTimer->SetInterval(kPictureLookMs);
  PictureTimer->OnTimer = [this] { PictureTimerTimer(); };

  OnShow = [this] { FormShow(); };
  OnClose = [this] { FormClose(); };
  OnKeyDown = [this](unsigned key, unsigned shift) { FormKeyDown(key, shift); };
  // Every mouse event reaches the form's two handlers, wherever the pointer is: over the
  // background, the well, a ball, a letter, a bar, the music name or a see-through place.
  SetMousePreview(true);
  OnMouseMove = [this](int x, int y) { FormMouseMove(x, y); };
  OnMouseDown = [this](platform::MouseButton button, int x, int y) { FormMouseDown(button, x, y); };
  OnSysCommand = [this](unsigned command) { return WMSysCommand(command); };
}

void TPomuranScrForm::FormCreate() {
  mouseX0_ = -1;
  mouseY0_ = -1;
  backgrounds_ = std::make_unique<platform::PictureDecodeWorker>(
      options_.waitForPictures ? platform::PictureDecodeWorker::Mode::kWait
                               : platform::PictureDecodeWorker::Mode::kOwnThread);
  exeFolder_ = store::ComputeExeFolder();
  userDataFolder_ = store::ComputeUserDataFolder();
  sound_effects_ = sound::CreateComponentScreenSound(*this, exeFolder_, options_.withoutSoundDevice);

  const std::vector<platform::MonitorInfo> monitors = platform::DesktopServices().Monitors();
  const platform::Size screen = platform::PrimaryScreenSize();
  LayOutScreen(screen, monitors.front().dpi);
  backgroundFit_ = BackgroundFit(screen, monitors);
  covers_ = std::make_unique<MonitorCovers>(
      monitors, MonitorCovers::Input{[this](int x, int y) { FormMouseMove(x, y); }, [this] { EndScreen(); }});

  CreatePlayControls();

  WordPools& pools = model_.Pools();
  pools.AddedIdioms = LoadAddedIdioms(userDataFolder_);
  pools.AddedCount = static_cast<int>(pools.AddedIdioms.size());
  pools.AddedUsed.assign(pools.AddedIdioms.size(), false);
  pools.AddedUsedCount = 0;

  LoadScreenSettings();
  ChooseFirstBackground();

  FillBuiltinIdioms(pools.BuiltinIdioms);
  pools.BuiltinUsed.assign(kBuiltinIdiomCount, false);
  pools.BuiltinUsedCount = 0;

  SeedFromClock();
  StepReport start;
  model_.ResetField(start);
  model_.ChooseNextIdiom(start);
  model_.DropNextBall(start);
  start.next = model_.TimerForState();
  ApplyStep(start);
  // While the display is off the play rests: no tick, no drawing, no sound.
  displayRest_ = std::make_unique<platform::DisplayRest>(
      *this, std::initializer_list<platform::Timer*>{Timer1, SeikaiTimer, MusicTimer},
      [this](bool resting) { sound_effects_->Rest(resting); });
}

// Above or below 96 DPI the design's fonts take the screen's scale: text is drawn at the
// larger size, never stretched as a picture.
void TPomuranScrForm::ScaleFontsToDpi() {
  for (platform::LabelControl* label : {Lbl1, LblImi0, LblYomi0, LblMusicName}) {
    Font font = label->GetFont();
    font.height = geometry_.Scale(font.height);
    label->SetFont(font);
  }
}

// The ball templates and the well frame: at 96 DPI the pictures as they are built in, at
// any other DPI their double-size versions resized to the scaled cell and frame (see
// scaled_pictures.h). They are loaded once the DPI is known, so a screen decodes only the
// pictures it shows.
void TPomuranScrForm::LoadFormPictures() {
  const bool unscaled = geometry_.Unscaled();
  const platform::Color ballFallbacks[4] = {platform::clYellow, platform::Rgb(255, 128, 192), platform::Rgb(0, 192, 0),
                                            platform::clPurple};
  for (int colour = 0; colour < 4; ++colour) {
    const std::string name = "ball" + std::to_string(colour) + ".png";
    ballPictures_[colour] =
        unscaled ? FormPicture(name.c_str(), 50, 50, ballFallbacks[colour])
                 : ScaledFormPicture(name, geometry_.cell, geometry_.cell, platform::clBlack, ballFallbacks[colour]);
    ImgBall[colour]->SetPicture(ballPictures_[colour]);
  }
  const platform::Color stone = platform::Rgb(128, 128, 128);
  Img2->SetPicture(unscaled ? FormPicture("well.png", 230, 480, stone)
                            : StretchedFormPicture("well.png", geometry_.wellFrame.width, geometry_.wellFrame.height,
                                                   platform::clBlack, stone));
}

void TPomuranScrForm::CreatePlayControls() {
  PlayControls& v = controls_;
  const size_t count = static_cast<size_t>(geometry_.TopRow) + 2;
  v.BallImages.resize(count);
  v.LetterLabels.resize(count);
  v.MeaningLabels.resize(count);
  v.ReadingLabels.resize(count);
  for (size_t i = 0; i < count; ++i) {
    for (int c = 0; c < 4; ++c) {
      auto* ball = AddPicture();
      ball->SetVisible(false);
      ball->SetAutoSize(true);
      ball->SetTransparent(true, platform::clBlack);
      v.BallImages[i][c] = ball;
      auto* letter = AddLabel();
      letter->SetVisible(false);
      letter->SetAutoSize(true);
      letter->SetFont(Lbl1->GetFont());
      letter->SetBackground(true);
      v.LetterLabels[i][c] = letter;
    }
    auto* meaning = AddLabel();
    meaning->SetVisible(false);
    meaning->SetAutoSize(false);
    meaning->SetBounds(Rect{LblImi0->Left(), meaning->Top(), LblImi0->Width(), LblImi0->Height()});
    meaning->SetBackground(false, LblImi0->BackgroundColor());
    meaning->SetFont(LblImi0->GetFont());
    meaning->SetWordWrap(true);
    v.MeaningLabels[i] = meaning;
    auto* reading = AddLabel();
    reading->SetVisible(false);
    reading->SetAutoSize(false);
    reading->SetBounds(Rect{LblYomi0->Left(), reading->Top(), LblYomi0->Width(), LblYomi0->Height()});
    reading->SetBackground(false, LblYomi0->BackgroundColor());
    reading->SetFont(LblYomi0->GetFont());
    // Stacked across the screen, a reading starts at the left as its meaning does.
    reading->SetAlignment(geometry_.stackedBars ? platform::TextAlign::Left : platform::TextAlign::Right);
    reading->SetWordWrap(true);
    v.ReadingLabels[i] = reading;
  }
}

void TPomuranScrForm::LoadScreenSettings() {
  store::ScreenSettings settings = store::ReadScreenSettings(userDataFolder_, exeFolder_, model_.Pools().AddedCount);
  sound_ = settings.Sound;
  imiHyoji_ = settings.ImiHyoji;
  noShow_ = settings.NoShow;
  pictureList_ = settings.PictureList;
  model_.Pools().PriorityActive = settings.PriorityActive;
  sound_effects_->ConfigureMusic(settings, *LblMusicName, *MusicTimer, random_, closing_);
  Timer1->SetInterval(settings.FallIntervalMs);
  if (settings.FontChosen) {
    // The chosen face (and style, when it is known) replaces the design font; sizes and
    // colours stay.
    auto apply = [&](platform::LabelControl* label) {
      Font font = label->GetFont();
      font.name = settings.FontName;
      if (settings.FontStyleKnown) font.style = settings.FontStyle;
      label->SetFont(font);
    };
    for (size_t i = 0; i < controls_.LetterLabels.size(); ++i) {
      for (auto* letter : controls_.LetterLabels[i]) apply(letter);
      apply(controls_.MeaningLabels[i]);
      apply(controls_.ReadingLabels[i]);
    }
  }

  PlaySettings play;
  play.topRow = geometry_.TopRow;
  play.showMeanings = imiHyoji_;
  play.fallIntervalMs = settings.FallIntervalMs;
  play.pictureCount = static_cast<int>(pictureList_.size());
  play.changeBackground = !noShow_;
  model_.Setup(play);
}

void TPomuranScrForm::SeedFromClock() {
  if (options_.fixedSeed) return;
  random_.Seed(platform::ClockMilliseconds());
}


