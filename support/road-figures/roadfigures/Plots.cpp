#include "roadfigures/Plots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <string>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "roadfigures/ErrorRates.h"

namespace roadfigures {

namespace {

constexpr int kWidth = 720;
constexpr int kHeight = 540;
const cv::Rect kArea(80, 50, kWidth - 120, kHeight - 110);
const cv::Scalar kPaper(255, 255, 255);
const cv::Scalar kInk(0, 0, 0);
const cv::Scalar kGrid(220, 220, 220);
const cv::Scalar kThreshold(200, 80, 0);
// The roads' colours in the order given (ours first, green, then the peer,
// red); a histogram's genuine side is green and its impostor side red.
const cv::Scalar kRoadColours[] = {{0, 150, 0}, {0, 0, 220}, {160, 0, 160}};
const cv::Scalar kGenuine(0, 150, 0);
const cv::Scalar kImpostor(0, 0, 220);
// The log axes' decades: FMR from 1e-6, FNMR from 1e-4, a bin's share from
// 1e-6. A rate of 0 has no place on a log axis: it is drawn half a decade
// beyond the smallest, on a line labelled 0, so a road that reaches it is
// seen to.
constexpr int kFmrDecades = 6;
constexpr int kFnmrDecades = 4;
constexpr int kShareDecades = 6;
constexpr double kZeroGap = 0.5;
constexpr int kBins = 60;

void Text(cv::Mat& chart, const std::string& text, cv::Point at, double scale = 0.45,
          const cv::Scalar& colour = kInk) {
  cv::putText(chart, text, at, cv::FONT_HERSHEY_SIMPLEX, scale, colour, 1, cv::LINE_AA);
}

cv::Mat Blank(const std::string& title, const std::string& xLabel, const std::string& yLabel) {
  cv::Mat chart(kHeight, kWidth, CV_8UC3, kPaper);
  Text(chart, title, {8, 20}, 0.55);
  Text(chart, xLabel, {kArea.x + kArea.width / 2 - 60, kHeight - 16});
  Text(chart, yLabel, {8, kArea.y - 10});
  return chart;
}

void Write(const std::string& path, const cv::Mat& chart) {
  if (!cv::imwrite(path, chart)) throw std::runtime_error("cannot write " + path);
}

// Position of a rate on a log axis of the given decades and the zero
// line, 0..1 of its length.
double LogPosition(double rate, int decades) {
  const double span = decades + kZeroGap;
  if (rate <= 0) return 0;
  return (std::log10(std::max(rate, std::pow(10.0, -decades))) + span) / span;
}

// The decade lines of a log axis and its zero line, with their labels.
template <typename Line>
void DrawLogAxis(int decades, Line line) {
  line(0.0, std::string("0"));
  for (int d = 0; d <= decades; ++d) {
    const std::string label = d == 0 ? std::string("1") : "1e-" + std::to_string(d);
    line(LogPosition(std::pow(10.0, -d), decades), label);
  }
}

int XAt(double position) { return kArea.x + cvRound(position * kArea.width); }
int YAt(double position) { return kArea.y + kArea.height - cvRound(position * kArea.height); }

void DrawVerticalLog(cv::Mat& chart, int decades) {
  DrawLogAxis(decades, [&](double position, const std::string& label) {
    const int y = YAt(position);
    cv::line(chart, {kArea.x, y}, {kArea.x + kArea.width, y}, kGrid);
    Text(chart, label, {kArea.x - 48, y + 5});
  });
}

cv::Point RocPoint(const RatePoint& point) {
  return {XAt(LogPosition(point.fmr, kFmrDecades)), YAt(LogPosition(point.fnmr, kFnmrDecades))};
}

void DrawLogGrid(cv::Mat& chart) {
  DrawLogAxis(kFmrDecades, [&](double position, const std::string& label) {
    const int x = XAt(position);
    cv::line(chart, {x, kArea.y}, {x, kArea.y + kArea.height}, kGrid);
    Text(chart, label, {x - 16, kArea.y + kArea.height + 18});
  });
  DrawVerticalLog(chart, kFnmrDecades);
  cv::rectangle(chart, kArea, kInk);
}

void WriteRoc(const std::string& dir, const std::vector<RoadScores>& roads) {
  cv::Mat chart = Blank("ROC: false non-match rate against false match rate",
                        "false match rate (log)", "FNMR (log)");
  DrawLogGrid(chart);
  for (std::size_t r = 0; r < roads.size(); ++r) {
    const cv::Scalar& colour = kRoadColours[r % std::size(kRoadColours)];
    std::vector<cv::Point> line;
    for (const RatePoint& point : ErrorCurve(roads[r].genuine, roads[r].impostor)) {
      const cv::Point at = RocPoint(point);
      if (line.empty() || line.back() != at) line.push_back(at);
    }
    cv::polylines(chart, line, false, colour, 2, cv::LINE_AA);
    const ErrorRates rates = MeasureErrorRates(roads[r].genuine, roads[r].impostor);
    char legend[96];
    std::snprintf(legend, sizeof(legend), "%s: EER %.4f, FNMR %.4f at FMR 0.01",
                  roads[r].name.c_str(), rates.eer, rates.fnmrAt1);
    Text(chart, legend, {kArea.x + 90, kArea.y + kArea.height - 60 + 22 * static_cast<int>(r)}, 0.5,
         colour);
  }
  Write(dir + "/roc.png", chart);
}

// Share of scores per bin over [low, high].
std::vector<double> Histogram(const std::vector<double>& scores, double low, double high) {
  std::vector<double> shares(kBins, 0);
  const double width = (high - low) / kBins;
  for (const double score : scores) {
    const int bin = std::clamp(static_cast<int>((score - low) / width), 0, kBins - 1);
    shares[bin] += 1.0 / static_cast<double>(scores.size());
  }
  return shares;
}

void WriteHistogram(const std::string& dir, const RoadScores& road) {
  const double low = std::min(road.genuine.front(), road.impostor.front());
  const double high = std::max({road.genuine.back(), road.impostor.back(), low + 1e-9});
  cv::Mat chart = Blank(road.name + ": similarity scores, share of each side's pairs per bin (log)",
                        "similarity score", "share (log)");
  DrawVerticalLog(chart, kShareDecades);
  cv::rectangle(chart, kArea, kInk);
  const auto x = [&](double score) {
    return XAt((score - low) / (high - low));
  };
  const auto steps = [&](const std::vector<double>& scores, const cv::Scalar& colour) {
    const std::vector<double> shares = Histogram(scores, low, high);
    std::vector<cv::Point> line;
    for (int b = 0; b < kBins; ++b) {
      const int y = YAt(LogPosition(shares[b], kShareDecades));
      line.push_back({kArea.x + b * kArea.width / kBins, y});
      line.push_back({kArea.x + (b + 1) * kArea.width / kBins, y});
    }
    cv::polylines(chart, line, false, colour, 2, cv::LINE_AA);
  };
  steps(road.impostor, kImpostor);
  steps(road.genuine, kGenuine);
  const double threshold = ThresholdAt(road.impostor, 0.01);
  cv::line(chart, {x(threshold), kArea.y}, {x(threshold), kArea.y + kArea.height}, kThreshold, 1);
  char text[96];
  std::snprintf(text, sizeof(text), "threshold at FMR 0.01: %.4g", threshold);
  Text(chart, text, {std::min(x(threshold) + 4, kArea.x + kArea.width - 230), kArea.y + 20}, 0.45,
       kThreshold);
  Text(chart, "genuine " + std::to_string(road.genuine.size()),
       {kArea.x + kArea.width - 170, kArea.y + 44}, 0.5, kGenuine);
  Text(chart, "impostor " + std::to_string(road.impostor.size()),
       {kArea.x + kArea.width - 170, kArea.y + 66}, 0.5, kImpostor);
  for (int t = 0; t <= 4; ++t) {
    const double score = low + (high - low) * t / 4;
    char label[32];
    std::snprintf(label, sizeof(label), "%.3g", score);
    Text(chart, label, {x(score) - (t == 4 ? 40 : 14), kArea.y + kArea.height + 18});
  }
  Write(dir + "/scores-" + road.name + ".png", chart);
}

}  // namespace

void WritePlots(const std::string& dir, const std::vector<RoadScores>& roads) {
  std::filesystem::create_directories(dir);
  WriteRoc(dir, roads);
  for (const RoadScores& road : roads) WriteHistogram(dir, road);
}

}  // namespace roadfigures
