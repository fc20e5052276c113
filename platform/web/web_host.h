// What the page's driver (app/web/) asks of the browser's windows and clock: running the
// timers that are due, painting the areas that wait, and whether the play asked to end.
#pragma once

namespace platform {
class Form;
}

namespace platform::web {

// Fires every timer due at `now` (ms on emscripten_get_now's clock) once, in time order.
// Answers when the next one is due, or -1 when no timer runs.
double RunDueTimers(double now);
// Paints every window's areas that wait to be drawn.
void PaintWaitingAreas();
// The form that takes the page's input: the main form, or null.
Form* MainForm();
// Whether the main form was closed (QuitMessageLoop) since ClearQuit.
bool QuitRequested();
void ClearQuit();

}  // namespace platform::web
