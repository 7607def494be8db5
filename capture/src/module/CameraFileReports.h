// The camera files that the capture layer leaves out, told where the
// device manager's caller reads: a file that cannot be used is no device,
// so no camera stands for it and nothing else says why it is missing.
#pragma once

namespace capture::module {

// Sets one record per camera file left out, in file-name order, each
// keeping the record before it as its inner one: -13 "Camera file <file>
// left out: line 3: Scene = photos /x: the photos folder does not exist",
// with the file as the parameter name. Nothing when every file is used.
void ReportUnusableCameraFiles();

}  // namespace capture::module
