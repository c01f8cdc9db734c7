// Reading the distribution reference tables tests/data/dist/<name>.txt:
// one case a line,
//     <plug-in name> <arguments...> <expected>
// whitespace-separated, '#' starting a comment, the arguments those of the
// plug-in with every optional one written out; numbers as strtod reads them
// ("inf", "-inf" and "nan" included).
#ifndef TESTS_DISTRIBUTIONS_DIST_TABLE_HPP
#define TESTS_DISTRIBUTIONS_DIST_TABLE_HPP

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace disttable {

struct Row {
    std::string function;     // the plug-in name, e.g. "gamma_cdf"
    std::vector<double> args; // as the plug-in takes them
    double expected = 0.0;
    int line = 0; // in the file, for messages
};

// Every row of the table at path; a missing file or a row without values
// throws.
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
        std::vector<double> numbers;
        while (ss >> tok) numbers.push_back(std::strtod(tok.c_str(), nullptr));
        if (numbers.empty()) throw std::runtime_error(path + ": a row without values at line " + std::to_string(line));
        r.expected = numbers.back();
        numbers.pop_back();
        r.args = numbers;
        r.line = line;
        rows.push_back(r);
    }
    return rows;
}

#ifdef TEST_DATA_DIR
// Every row of TEST_DATA_DIR/dist/<name>.txt.
inline std::vector<Row> read_rows(const std::string &name) {
    return read(std::string(TEST_DATA_DIR) + "/dist/" + name + ".txt");
}
#endif

// The rows of one function.
inline std::vector<Row> rows_of(const std::vector<Row> &rows, const std::string &function) {
    std::vector<Row> out;
    for (const Row &r : rows)
        if (r.function == function) out.push_back(r);
    return out;
}
inline std::vector<Row> of(const std::vector<Row> &rows, const std::string &function) {
    return rows_of(rows, function);
}

// |got - expected| / |expected|, the denominator at least the smallest
// normal double (a subnormal value carries fewer digits); 0 when both are
// the same infinity or both NaN; +Inf when one is NaN or infinite and the
// other not.
inline double relative_error(double got, double expected) {
    const double inf = std::numeric_limits<double>::infinity();
    if (std::isnan(got) || std::isnan(expected)) return std::isnan(got) && std::isnan(expected) ? 0.0 : inf;
    if (got == expected) return 0.0;
    if (std::isinf(got) || std::isinf(expected)) return inf;
    return std::fabs(got - expected) / std::fmax(std::fabs(expected), std::numeric_limits<double>::min());
}

// Largest and median of a set of errors (each with its table line).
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

// The same reader under the other spelling some tests use.
namespace dist_table = disttable;

#endif
