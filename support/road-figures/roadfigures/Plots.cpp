#include "roadfigures/Plots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>

#include <opencv2/imgproc.hpp>

#include "roadfigures/ErrorRates.h"
#include "roadfigures/PictureFile.h"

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

// Text inside the plot area on a pale wash of paper: readable where the
// curves run under it, which still show through faintly.
void Label(cv::Mat& chart, const std::string& text, cv::Point at, double scale,
           const cv::Scalar& colour) {
  int baseline = 0;
  const cv::Size size = cv::getTextSize(text, cv::FONT_HERSHEY_SIMPLEX, scale, 1, &baseline);
  const cv::Rect box = cv::Rect(at + cv::Point(-2, -size.height - 2),
                                at + cv::Point(size.width + 2, baseline)) &
                       cv::Rect(0, 0, chart.cols, chart.rows);
  cv::Mat under = chart(box);
  cv::addWeighted(under, 0.25, cv::Mat(under.size(), under.type(), kPaper), 0.75, 0, under);
  Text(chart, text, at, scale, colour);
}

cv::Mat Blank(const std::string& title, const std::string& xLabel, const std::string& yLabel) {
  cv::Mat chart(kHeight, kWidth, CV_8UC3, kPaper);
  Text(chart, title, {8, 20}, 0.55);
  Text(chart, xLabel, {kArea.x + kArea.width / 2 - 60, kHeight - 16});
  Text(chart, yLabel, {8, kArea.y - 10});
  return chart;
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

// The measured operating points, threshold ascending, marked with dots
// and joined as steps: up to the next point's false non-match rate at this
// point's false match rate, then across. Every point of a step is reached
// by a threshold or beaten by one, so the curve never looks better than the
// road, and a jump between two thresholds shows as one.
void DrawRocSteps(cv::Mat& chart, const RoadScores& road, const cv::Scalar& colour) {
  std::vector<cv::Point> line;
  const auto add = [&](cv::Point at) {
    if (line.empty() || line.back() != at) line.push_back(at);
  };
  const std::vector<RatePoint> curve = ErrorCurve(road.genuine, road.impostor, road.unscored);
  for (std::size_t i = 0; i < curve.size(); ++i) {
    if (i > 0) add(RocPoint({curve[i - 1].fmr, curve[i].fnmr}));
    const cv::Point measured = RocPoint(curve[i]);
    add(measured);
    cv::circle(chart, measured, 3, colour, cv::FILLED, cv::LINE_AA);
  }
  cv::polylines(chart, line, false, colour, 2, cv::LINE_AA);
}

void WriteRoc(const std::string& dir, const std::vector<RoadScores>& roads) {
  cv::Mat chart = Blank("ROC: false non-match rate against false match rate",
                        "false match rate (log)", "FNMR (log)");
  DrawLogGrid(chart);
  for (std::size_t r = 0; r < roads.size(); ++r) {
    const cv::Scalar& colour = kRoadColours[r % std::size(kRoadColours)];
    DrawRocSteps(chart, roads[r], colour);
    const ErrorRates rates =
        MeasureErrorRates(roads[r].genuine, roads[r].impostor, roads[r].unscored);
    char legend[128];
    std::snprintf(legend, sizeof(legend), "%s: EER %.4f in [%.4f, %.4f], FNMR %.4f at FMR 0.01",
                  roads[r].name.c_str(), rates.eer, rates.eerLow, rates.eerHigh, rates.fnmrAt1);
    Label(chart, legend, {kArea.x + 10, kArea.y + kArea.height - 60 + 22 * static_cast<int>(r)},
          0.5, colour);
  }
  WritePicture(dir + "/roc.png", chart);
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

// A histogram's score axis: [low, high] across the plot area.
struct ScoreAxis {
  double low;
  double high;
  int At(double score) const { return XAt((score - low) / (high - low)); }
};

// A side's comparisons: the scored ones the histogram shows, and those
// without a score apart.
std::string Counted(std::size_t scored, std::size_t unscored) {
  std::string text = std::to_string(scored);
  if (unscored > 0) text += " + " + std::to_string(unscored) + " unscored";
  return text;
}

// The threshold at FMR 1 % as the road applies it: a comparison is accepted
// above it, and the rate it gives is said, for it is often well below 1 %
// where many impostors tie at the threshold. When that is the lowest
// impostor score (a matcher that scores most impostors 0) the label says so.
void DrawThreshold(cv::Mat& chart, const RoadScores& road, const ScoreAxis& axis) {
  const double threshold = ThresholdAt(road.impostor, 0.01, road.unscored.impostor);
  if (std::isinf(threshold)) {
    Label(chart, "FMR 0.01 accepts every impostor: fewer than 100 compared",
          {kArea.x + 8, kArea.y + 20}, 0.45, kThreshold);
    return;
  }
  const auto impostors = static_cast<double>(road.impostor.size() + road.unscored.impostor);
  const auto above = static_cast<std::size_t>(
      road.impostor.end() -
      std::upper_bound(road.impostor.begin(), road.impostor.end(), threshold));
  const int at = axis.At(threshold);
  cv::line(chart, {at, kArea.y}, {at, kArea.y + kArea.height}, kThreshold, 1);
  const int left = std::min(at + 4, kArea.x + kArea.width - 290);
  char text[128];
  std::snprintf(text, sizeof(text), "FMR 0.01: accepted above %.4g (FMR %.3g)", threshold,
                static_cast<double>(above) / impostors);
  Label(chart, text, {left, kArea.y + 20}, 0.45, kThreshold);
  if (threshold == road.impostor.front()) {
    const std::size_t tied = road.impostor.size() - above;
    if (above == 0) {
      std::snprintf(text, sizeof(text), "all %zu impostors score %.4g", tied, threshold);
    } else {
      std::snprintf(text, sizeof(text), "%zu of %zu impostors score %.4g, their lowest", tied,
                    road.impostor.size(), threshold);
    }
    Label(chart, text, {left, kArea.y + 38}, 0.45, kThreshold);
  }
}

void WriteHistogram(const std::string& dir, const RoadScores& road) {
  const double low = std::min(road.genuine.front(), road.impostor.front());
  const ScoreAxis axis{low, std::max({road.genuine.back(), road.impostor.back(), low + 1e-9})};
  cv::Mat chart = Blank(road.name + ": similarity scores, share of each side's pairs per bin (log)",
                        "similarity score", "share (log)");
  DrawVerticalLog(chart, kShareDecades);
  cv::rectangle(chart, kArea, kInk);
  const auto steps = [&](const std::vector<double>& scores, const cv::Scalar& colour) {
    const std::vector<double> shares = Histogram(scores, axis.low, axis.high);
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
  DrawThreshold(chart, road, axis);
  Label(chart, "genuine " + Counted(road.genuine.size(), road.unscored.genuine),
        {kArea.x + kArea.width - 200, kArea.y + 64}, 0.5, kGenuine);
  Label(chart, "impostor " + Counted(road.impostor.size(), road.unscored.impostor),
        {kArea.x + kArea.width - 200, kArea.y + 86}, 0.5, kImpostor);
  for (int t = 0; t <= 4; ++t) {
    const double score = axis.low + (axis.high - axis.low) * t / 4;
    char label[32];
    std::snprintf(label, sizeof(label), "%.3g", score);
    Text(chart, label, {axis.At(score) - (t == 4 ? 40 : 14), kArea.y + kArea.height + 18});
  }
  WritePicture(dir + "/scores-" + road.name + ".png", chart);
}

}  // namespace

void WritePlots(const std::string& dir, const std::vector<RoadScores>& roads) {
  std::filesystem::create_directories(dir);
  WriteRoc(dir, roads);
  // A side without scores (a set of one image an eye has no genuine pairs)
  // has no histogram.
  for (const RoadScores& road : roads) {
    if (!road.genuine.empty() && !road.impostor.empty()) WriteHistogram(dir, road);
  }
}

}  // namespace roadfigures
