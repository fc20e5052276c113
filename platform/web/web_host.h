// What the page's driver (app/web/) asks of the browser's windows and event port: running
// the timers that are due, painting the areas that wait, and whether the play asked to end.
#pragma once

namespace platform {
class Form;
}

namespace platform::web {

// Runs a pass of the core's schedule (each due timer once). Answers when the next timer is
// due (ms, performance.now's clock), or -1 when none runs or the play asked to end.
double RunTimers();
// Paints every window's areas that wait to be drawn.
void PaintWaitingAreas();
// The form that takes the page's input: the main form, or null.
Form* MainForm();
// Whether the main form was closed (QuitMessageLoop) since ClearQuit, which also lets the
// schedule run again.
bool QuitRequested();
void ClearQuit();

}  // namespace platform::web
