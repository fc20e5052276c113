// The screen form as the view of the play model: the timer handlers run one step of the
// model and apply its report. The controls of the changed slots are set from the model
// (balls, letters, bars), the step's events become sounds, observer calls and background
// pictures, and the timer the model names runs while the other is off.
#include "screen/screen_form.h"

namespace {
// A letter sits this far inside its ball, in 96-DPI pixels.
constexpr int kLetterDx = 6, kLetterDy = 10;
}  // namespace

// Every position on the screen comes from here: the design controls are placed from the
// screen's geometry (the bars of each slot copy the template bars when they are made),
// and the play's cells from the well's inside and the cell size. The pictures and fonts
// that depend on the DPI are set here too, once it is known.
void TPomuranScrForm::LayOutScreen(const platform::Size& screen, int dpi) {
  geometry_ = ComputeScreenGeometry(screen.width, screen.height, dpi, options_.mayStackBars);
  SetBounds(platform::Rect{0, 0, screen.width, screen.height});
  ImgHaikei->SetBounds(platform::Rect{0, 0, screen.width, screen.height});
  const platform::Rect& reading = geometry_.readingBar;
  LblYomi0->SetBounds(platform::Rect{reading.left, LblYomi0->Top(), reading.width, reading.height});
  Img1->SetBounds(geometry_.wellInside);
  Img2->SetBounds(geometry_.wellFrame);
  const platform::Rect& meaning = geometry_.meaningBar;
  LblImi0->SetBounds(platform::Rect{meaning.left, LblImi0->Top(), meaning.width, meaning.height});
  LblMusicName->MoveTo(geometry_.Scale(3), geometry_.Scale(3));
  LoadFormPictures();
  if (!geometry_.Unscaled()) ScaleFontsToDpi();
}

platform::Rect TPomuranScrForm::CellRect(int row, int column) const {
  const platform::Rect& well = geometry_.wellInside;
  const int cell = geometry_.cell;
  return platform::Rect{well.left + cell * column, well.top + cell * (geometry_.TopRow - row), cell, cell};
}

void TPomuranScrForm::SyncSlot(int s) {
  const PlayField& f = model_.Field();
  for (int k = 0; k < 4; ++k) {
    platform::PictureControl* ball = controls_.BallImages[s][k];
    platform::LabelControl* letter = controls_.LetterLabels[s][k];
    const int colour = f.Slots[s].BallColours[k];
    if (colour >= 0) {
      // A new picture costs the control its cached drawing, so only a change is set.
      if (ball->Picture() != ballPictures_[colour]) ball->SetPicture(ballPictures_[colour]);
      // Black on yellow and green, white on pink and purple.
      letter->SetFontColor(colour == 0 || colour == 2 ? platform::clBlack : platform::clWhite);
    }
    const LetterState state = f.Slots[s].LetterStates[k];
    letter->SetCaption(state == LetterState::None ? std::u16string() : f.Slots[s].Letters[k] + u" ");
    if (state == LetterState::Dropped) {
      const platform::Rect cell = CellRect(f.Slots[s].BallPlaces[k].row, f.Slots[s].BallPlaces[k].column);
      ball->MoveTo(cell.left, cell.top);
      letter->MoveTo(cell.left + geometry_.Scale(kLetterDx), cell.top + geometry_.Scale(kLetterDy));
    }
    ball->SetVisible(f.Slots[s].BallShown[k]);
    letter->SetVisible(state == LetterState::Dropped);
  }

  platform::LabelControl* meaning = controls_.MeaningLabels[s];
  platform::LabelControl* reading = controls_.ReadingLabels[s];
  const bool inUse = f.Slots[s].InUse;
  meaning->SetCaption(inUse ? f.Slots[s].Meaning + u" " : std::u16string());
  reading->SetCaption(inUse ? f.Slots[s].Reading + u" " : std::u16string());
  if (geometry_.stackedBars) return;  // placed and shown by StackBars
  if (inUse) {
    const int top = CellRect(f.Slots[s].Row - f.SunkRows(), 0).top;
    meaning->SetTop(top);
    reading->SetTop(top);
  }
  meaning->SetVisible(f.Slots[s].MeaningShown);
  reading->SetVisible(f.Slots[s].ReadingShown);
}

void TPomuranScrForm::ApplyStep(const StepReport& report) {
  if (report.allSlotsChanged) {
    for (int s = 0; s < static_cast<int>(controls_.BallImages.size()); ++s) SyncSlot(s);
  } else {
    for (int s : report.changedSlots) SyncSlot(s);
  }
  if (geometry_.stackedBars) StackBars();
  for (const PlayEvent& event : report.events) AnswerEvent(event);
  RunTimer(report.next);
}

void TPomuranScrForm::AnswerEvent(const PlayEvent& e) {
  ScreenObserver* o = options_.observer;
  switch (e.kind) {
    case PlayEvent::IdiomChosen:
      if (o) o->IdiomChosen(e.slot, e.row, e.idiom);
      break;
    case PlayEvent::BallDropped:
      if (o) o->BallDropped(e.slot, e.index, e.column);
      break;
    case PlayEvent::BallLanded:
      if (o) o->BallLanded(e.slot, e.index, e.row, e.column);
      break;
    case PlayEvent::RowCompleted:
      if (o) o->RowCompleted(e.row, e.flag);
      break;
    case PlayEvent::ClearStarted:
      if (o) o->ClearStarted(e.row);
      break;
    case PlayEvent::RowRemoved:
      if (o) o->RowRemoved(e.row);
      break;
    case PlayEvent::ClearFinished:
      if (o) o->ClearFinished(e.row);
      break;
    case PlayEvent::BackgroundWanted: {
      // The old picture stays until the new one is decoded, and stays when it cannot be.
      BackgroundRequest request;
      request.index = e.index;
      RequestBackground(e.index, request);
      break;
    }
    case PlayEvent::Effect:
      if (sound_) PlayEffect(e.index);
      break;
  }
}

// The timer the model names runs and the other stops, stopping first so the two never
// run together.
void TPomuranScrForm::RunTimer(const NextTimer& next) {
  platform::Timer* run = next.timer == PlayTimer::Fall ? Timer1 : SeikaiTimer;
  platform::Timer* stop = next.timer == PlayTimer::Fall ? SeikaiTimer : Timer1;
  stop->SetEnabled(false);
  run->SetInterval(next.delayMs);
  if (next.restart) run->SetEnabled(false);
  run->SetEnabled(true);
}

void TPomuranScrForm::PlayEffect(int channel) {
  if (options_.observer) options_.observer->EffectPlayed(channel);
  sound_effects_->PlayEffect(channel);
}

void TPomuranScrForm::Timer1Timer() { ApplyStep(model_.FallTick()); }

void TPomuranScrForm::SeikaiTimerTimer() { ApplyStep(model_.CompletionTick()); }

void TPomuranScrForm::ResetField() {
  StepReport report;
  model_.ResetField(report);
  report.next = model_.TimerForState();
  ApplyStep(report);
}

void TPomuranScrForm::ChooseNextIdiom() {
  StepReport report;
  model_.ChooseNextIdiom(report);
  report.next = model_.TimerForState();
  ApplyStep(report);
}

void TPomuranScrForm::DropNextBall() {
  StepReport report;
  model_.DropNextBall(report);
  report.next = model_.TimerForState();
  ApplyStep(report);
}
