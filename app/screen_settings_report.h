// What the screen reads from the user's settings at its start, printed one value a line
// ("Sound=1", "FontName=IPAPMincho", "Picture1=/home/me/a.jpg"): a user or a test sees what
// the play will do with the files the settings dialog wrote, without watching it play.
#pragma once

// Reads the settings as the screen does (the desktop's folders, the added idioms, the
// installed fonts) and prints them to the standard output. Answers the exit code, 0.
int PrintScreenSettings();
