// Reading the distribution reference tables of tests/data/dist/: one case a
// line, "<function> <arg1> ... <expected>", whitespace-separated, '#'
// starting a comment; numbers as strtod reads them (inf and nan included).
#ifndef TESTS_DISTRIBUTIONS_DIST_TABLE_HPP
#define TESTS_DISTRIBUTIONS_DIST_TABLE_HPP

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace dist_table {

struct Row {
    std::string function;
    std::vector<double> args;
    double expected = 0.0;
    int line = 0; // line number in the file, for messages
};

// Every row of the table at path.
inline std::vector<Row> read(const std::string &path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot open reference table " + path);
    std::vector<Row> rows;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream ss(line);
        Row r;
        if (!(ss >> r.function)) continue;
        std::string tok;
        while (ss >> tok) r.args.push_back(std::strtod(tok.c_str(), nullptr));
        if (r.args.empty()) throw std::runtime_error(path + ": a row without values at line " + std::to_string(number));
        r.expected = r.args.back();
        r.args.pop_back();
        r.line = number;
        rows.push_back(r);
    }
    return rows;
}

// |got - expected| / |expected|; 0 when both are equal (infinities and
// zeros included), +inf when only one of them is zero, infinite or NaN.
inline double relative_error(double got, double expected) {
    if (got == expected) return 0.0;
    if (expected == 0.0 || !(std::abs(expected) < HUGE_VAL) || !(std::abs(got) < HUGE_VAL)) return HUGE_VAL;
    return std::abs(got - expected) / std::abs(expected);
}

} // namespace dist_table

#endif
