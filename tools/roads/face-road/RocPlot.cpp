#include "RocPlot.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "roadfigures/ErrorRates.h"

namespace faceroad {

namespace {

std::string FileNamePart(const std::string& text) {
  std::string part;
  for (const char c : text) {
    part += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::tolower(c)) : '-';
  }
  return part;
}

std::ofstream OpenFile(const std::filesystem::path& path) {
  std::ofstream file(path);
  if (!file) throw std::runtime_error("cannot write " + path.string());
  return file;
}

// The road's name, and below it the comparisons that gave no score (a
// person who failed to enrol), which the density leaves out; a gnuplot
// string in double quotes, whose \n breaks the line.
std::string PanelTitle(const roadfigures::RoadScores& road) {
  const roadfigures::Unscored& unscored = road.unscored;
  if (unscored.genuine == 0 && unscored.impostor == 0) return "\"" + road.name + "\"";
  return "\"" + road.name + "\\nnot shown, without a score: " + std::to_string(unscored.genuine) +
         " genuine, " + std::to_string(unscored.impostor) + " impostor\"";
}

}  // namespace

std::string WritePlot(const std::string& folder, const std::string& set,
                      const std::vector<roadfigures::RoadScores>& roads) {
  std::filesystem::create_directories(folder);
  const std::filesystem::path base = std::filesystem::path(folder);
  const std::string stem = FileNamePart(set);
  std::string rocPlots;
  // One panel per road for its scores, whose scales differ from road to road.
  std::string scorePanels;
  for (const roadfigures::RoadScores& road : roads) {
    const std::string name = stem + "-" + FileNamePart(road.name);
    std::ofstream roc = OpenFile(base / ("roc-" + name + ".dat"));
    roc << "# false accept, false reject\n";
    std::vector<double> genuine = road.genuine;
    std::vector<double> impostor = road.impostor;
    std::sort(genuine.begin(), genuine.end());
    std::sort(impostor.begin(), impostor.end());
    for (const roadfigures::RatePoint& point :
         roadfigures::ErrorCurve(genuine, impostor, road.unscored)) {
      // A logarithmic axis shows no zero.
      if (point.fmr > 0) roc << point.fmr << ' ' << point.fnmr << '\n';
    }
    std::ofstream scores = OpenFile(base / ("scores-" + name + ".dat"));
    // The weight makes each kind's density integrate to 1, however many
    // more impostor comparisons there are.
    scores << "# score, 1 for a genuine comparison and 0 for an impostor, weight\n";
    for (const double score : road.genuine)
      scores << score << " 1 " << 1.0 / road.genuine.size() << '\n';
    for (const double score : road.impostor)
      scores << score << " 0 " << 1.0 / road.impostor.size() << '\n';
    if (!rocPlots.empty()) rocPlots += ", \\\n  ";
    // Only the measured points, each joined to the next as a step up at
    // its false accept rate (fsteps): nothing between them looks measured,
    // and no part of the curve looks better than a threshold gives.
    rocPlots += "'roc-" + name + ".dat' using 1:2 with fsteps title '" + road.name + "'";
    scorePanels += "set title " + PanelTitle(road) + "\nplot 'scores-" + name +
                   ".dat' using 1:($2 == 1 ? $3 : NaN) smooth kdensity title 'genuine', '' using "
                   "1:($2 == 0 ? $3 : NaN) smooth kdensity title 'impostor'\n";
  }
  const std::filesystem::path script = base / ("roc-" + stem + ".gp");
  std::ofstream gp = OpenFile(script);
  gp << "# gnuplot " << script.filename().string() << " draws roc-" << stem << ".png\n"
     << "set terminal pngcairo size " << 500 * (roads.size() + 1) << ",500\n"
     << "set output 'roc-" << stem << ".png'\n"
     << "set multiplot layout 1," << roads.size() + 1 << " title '" << set << "'\n"
     << "set grid\nset key top right\n"
     << "set title 'ROC'\nset logscale x\nset format x '%g'\nset xlabel 'false accept rate'\n"
     << "set ylabel 'false reject rate'\n"
     << "plot " << rocPlots << "\n"
     << "unset logscale x\nset format x '% h'\nset xlabel 'score'\nset ylabel 'density'\n"
     << scorePanels << "unset multiplot\n";
  return script.string();
}

}  // namespace faceroad
