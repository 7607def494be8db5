// The FPScanners of the manager's current round, listed or removed: every
// handle it gave out since its last initialisation. An export on a scanner
// holds it for the length of the call, the round holds each until the last
// uninitialisation ends it, and the last hold frees it. A handle whose
// device left therefore keeps naming a live scanner, which answers -7 for
// what it can no longer do, for as long as the manager is initialised.
//
// Scanners that a last uninitialisation had to keep, because a call still
// in flight may use them, stay valid handles for the rest of the process.
#pragma once

#include <vector>

#include "FPScanner.h"
#include "scanner/FPScannerType.h"
#include "scanner/ScannerControl.h"

namespace sensorhub {

class ScannerHold {
 public:
  ScannerHold() = default;
  ~ScannerHold();
  ScannerHold(const ScannerHold&) = delete;
  ScannerHold& operator=(const ScannerHold&) = delete;

  // -11 "hScanner is NULL"; -10 for an object of another type; -7 for a
  // scanner of an earlier round.
  NResult Take(HFPScanner hScanner);

  HNObject Handle() const { return scanner_; }
  FPScannerRecord& Record() const { return AsFPScanner(scanner_); }
  ScannerControl& Control() const { return *Record().control; }

 private:
  HNObject scanner_ = nullptr;
};

// Counts a new scanner in the round, which holds it from now on.
NResult AddToRound(HNObject scanner);
// Ends the round: its scanners, each still held by the round for the caller
// to let go (LetGo) or keep (KeepScanners).
std::vector<HNObject> EndRound();
// Keeps the scanners for the rest of the process, never freed: their
// callbacks are dropped and their starts refused from now on, and a thread
// of their own stops each (the stop returns once the call in flight has).
void KeepScanners(const std::vector<HNObject>& scanners);
// Drops one hold; the last frees the scanner.
void LetGo(HNObject scanner);

}  // namespace sensorhub
