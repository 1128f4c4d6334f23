// `orbitalis --window`: hands the process over to the window program, orbitalis-window.
#pragma once

// Replaces this process with orbitalis-window, looked for beside this executable and then
// in the installed program folder. Returns only when that fails, with the exit status
// after saying why on standard error (1: this build has no window program).
int launchWindowProgram();
