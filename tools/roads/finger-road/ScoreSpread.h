// A score distribution in one short text: its 5 %, median and 95 % points.
#pragma once

#include <string>
#include <vector>

// "-" for no scores.
std::string Spread(std::vector<double> values);
