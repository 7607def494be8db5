// What each start mode does. Failures leave as framework exceptions (a
// module that cannot be loaded, an entry point it lacks, a registry or
// version failure) for the application's catch-all.
#pragma once

namespace launcher {

// 2 runs the profile manager; 3 the welcome wizard unless the user turned
// it off; anything else turns the wizard back on and, on Windows 6 and
// later, runs it.
void RunStartMode(int startMode);

}  // namespace launcher
