// A static object of the test module: it counts itself among the live ones
// while it exists, so the application can say how many it sees.
#pragma once

int& LiveStatics();

struct CountedStatic {
  CountedStatic() { ++LiveStatics(); }
  ~CountedStatic() { --LiveStatics(); }
};
