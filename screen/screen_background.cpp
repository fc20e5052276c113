// The screen's background pictures. A photo can take a second or more to decode, so it is
// decoded on a worker (platform/picture_decode_worker.h) while the play goes on: at the
// start over black until the first picture is ready, at a change over the old picture until
// the new one is. A timer looks for the finished picture while one is being decoded. A
// picture that cannot be shown does not stop the screen: at the start the next readable one
// in the list is shown instead (black when none is), at a change the old one stays.
#include "screen/screen_form.h"

#include "platform/pictures/bitmap.h"

using platform::Bitmap;

void TPomuranScrForm::ChooseFirstBackground() {
  if (noShow_) {
    SetColorKey(true, platform::clBlue);
    ImgHaikei->SetVisible(false);
    covers_->ShowSeeThrough();
    return;
  }
  SeedFromClock();
  // Black until the picture is decoded. The background control stays, so a click on it
  // still ends the screen.
  ShowBackground(std::make_shared<const Bitmap>(1, 1, platform::clBlack));
  SetColorKey(false, platform::clBlue);
  ImgHaikei->SetVisible(true);
  BackgroundRequest request;
  request.atStart = true;
  request.drawn = random_.Next(static_cast<int>(pictureList_.size()));
  request.tried = 1;
  if (pictureList_.empty()) {
    backgroundRequest_ = request;
    BackgroundDecoded(platform::DecodedPicture{});
    return;
  }
  RequestBackground(request.drawn, request);
}

void TPomuranScrForm::RequestBackground(int index, const BackgroundRequest& request) {
  backgroundRequest_ = request;
  backgroundRequest_.index = index;
  // The background is only ever drawn, never drawn on: three bytes a pixel are enough. A
  // photo many times the screen's size is reduced as it is read, never held whole.
  backgrounds_->Request(pictureList_[index], platform::PixelLayout::kThreeBytes, backgroundFit_);
  if (!options_.waitForPictures) {
    PictureTimer->SetEnabled(true);
    return;
  }
  // Decoded already: handled now, before the step that asked goes on. A refused first
  // picture asks for the next one from inside this loop, which then takes that too.
  if (takingWaitedPictures_) return;
  takingWaitedPictures_ = true;
  while (auto decoded = backgrounds_->TakeFinished()) BackgroundDecoded(*decoded);
  takingWaitedPictures_ = false;
}

void TPomuranScrForm::PictureTimerTimer() {
  auto decoded = backgrounds_->TakeFinished();
  if (!backgrounds_->Busy()) PictureTimer->SetEnabled(false);
  if (decoded) BackgroundDecoded(*decoded);
}

void TPomuranScrForm::BackgroundDecoded(const platform::DecodedPicture& decoded) {
  const BackgroundRequest request = backgroundRequest_;
  const bool loaded = decoded.picture != nullptr;
  if (loaded) ShowBackground(decoded.picture);
  if (!request.atStart) {
    if (loaded) model_.BackgroundShown(request.index);
    if (options_.observer) options_.observer->BackgroundChanged(request.index, loaded);
    return;
  }
  if (!loaded && request.tried < pictureList_.size()) {
    BackgroundRequest next = request;
    ++next.tried;
    RequestBackground(static_cast<int>((request.drawn + request.tried) % pictureList_.size()), next);
    return;
  }
  const int shown = loaded ? request.index : request.drawn;
  model_.BackgroundShown(shown);
  if (options_.observer) options_.observer->BackgroundChanged(shown, loaded);
}

void TPomuranScrForm::ShowBackground(std::shared_ptr<const Bitmap> picture) {
  ImgHaikei->SetPicture(std::move(picture));
  covers_->ShowPicture(ImgHaikei->Picture());
}
