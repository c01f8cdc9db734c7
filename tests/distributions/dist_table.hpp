// Reading the distribution reference tables tests/data/dist/<name>.txt:
// one case a line, "<function> <arg>... <expected>", whitespace-separated,
// '#' starting a comment; "nan" and "inf" are accepted as numbers.
#ifndef TESTS_DISTRIBUTIONS_DIST_TABLE_HPP
#define TESTS_DISTRIBUTIONS_DIST_TABLE_HPP

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace disttable {

struct Row {
    std::string function;     // the plug-in name, e.g. "gamma_cdf"
    std::vector<double> args; // as the plug-in takes them, optional ones written out
    double expected;
    int line; // in the file, for messages
};

// Every row of TEST_DATA_DIR/dist/<name>.txt; a missing file throws.
inline std::vector<Row> read_rows(const std::string &name) {
    const std::string path = std::string(TEST_DATA_DIR) + "/dist/" + name + ".txt";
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

// The rows of one function.
inline std::vector<Row> rows_of(const std::vector<Row> &rows, const std::string &function) {
    std::vector<Row> out;
    for (const Row &r : rows)
        if (r.function == function) out.push_back(r);
    return out;
}

} // namespace disttable

#endif
