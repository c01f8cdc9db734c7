// Reading the reference tables of the distribution plug-ins
// (tests/data/dist/<distribution>.txt): one case a line,
//     <plug-in name> <arguments...> <expected>
// whitespace-separated, '#' starting a comment; numbers as strtod reads
// them ("inf", "-inf" and "nan" included).
#ifndef TESTS_DISTRIBUTIONS_DIST_TABLE_HPP
#define TESTS_DISTRIBUTIONS_DIST_TABLE_HPP

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace disttable {

struct Row {
    std::string function;
    std::vector<double> args;
    double expected;
    int line;
};

inline std::vector<Row> read(const std::string &path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open reference table " + path);
    std::vector<Row> rows;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        const std::size_t hash = text.find('#');
        if (hash != std::string::npos) text.erase(hash);
        std::istringstream ss(text);
        Row r;
        if (!(ss >> r.function)) continue;
        std::string tok;
        std::vector<double> nums;
        while (ss >> tok) nums.push_back(std::strtod(tok.c_str(), nullptr));
        if (nums.empty()) throw std::runtime_error(path + ": a row without values at line " + std::to_string(line));
        r.expected = nums.back();
        nums.pop_back();
        r.args = nums;
        r.line = line;
        rows.push_back(r);
    }
    return rows;
}

// The rows of one function.
inline std::vector<Row> rows_of(const std::vector<Row> &all, const std::string &function) {
    std::vector<Row> out;
    for (const Row &r : all)
        if (r.function == function) out.push_back(r);
    return out;
}

// |got - expected| / |expected|, the denominator at least the smallest
// normal double (a subnormal value carries fewer digits); 0 when both are
// the same infinity or both NaN; +Inf when one is NaN or infinite and the
// other not.
inline double relative_error(double got, double expected) {
    if (std::isnan(got) || std::isnan(expected)) return std::isnan(got) && std::isnan(expected) ? 0.0 : INFINITY;
    if (got == expected) return 0.0;
    if (std::isinf(got) || std::isinf(expected)) return INFINITY;
    return std::fabs(got - expected) / std::fmax(std::fabs(expected), std::numeric_limits<double>::min());
}

// Largest and median of a set of errors.
struct ErrorSummary {
    double max = 0.0, median = 0.0;
    int worst_line = 0;
    std::size_t count = 0;
};

inline ErrorSummary summarise(std::vector<std::pair<double, int>> errors) {
    ErrorSummary s;
    s.count = errors.size();
    if (errors.empty()) return s;
    std::sort(errors.begin(), errors.end());
    s.max = errors.back().first;
    s.worst_line = errors.back().second;
    s.median = errors[errors.size() / 2].first;
    return s;
}

} // namespace disttable

#endif
