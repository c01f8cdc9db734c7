// Reader of the distribution reference tables (tests/data/dist/*.txt):
// lines "<function> <arg1> <arg2> ... <expected>", whitespace-separated, '#'
// starting a comment; the arguments are those of the plug-in with every
// optional one written out.
#ifndef TESTS_DISTRIBUTIONS_DIST_TABLE_HPP
#define TESTS_DISTRIBUTIONS_DIST_TABLE_HPP

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace dist_table {

struct Row {
    std::string function;
    std::vector<double> args;
    double expected;
    int line;
};

// Every row of the table at path (TEST_DATA_DIR "/dist/<name>.txt"); an
// unreadable file gives no rows.
inline std::vector<Row> read(const std::string &path) {
    std::vector<Row> rows;
    std::ifstream in(path);
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        ++line;
        const auto hash = text.find('#');
        if (hash != std::string::npos) text.erase(hash);
        std::istringstream fields(text);
        Row r;
        if (!(fields >> r.function)) continue;
        std::string field;
        std::vector<double> values;
        while (fields >> field) values.push_back(std::strtod(field.c_str(), nullptr));
        if (values.empty()) continue;
        r.expected = values.back();
        values.pop_back();
        r.args = values;
        r.line = line;
        rows.push_back(r);
    }
    return rows;
}

// The rows of one function.
inline std::vector<Row> of(const std::vector<Row> &rows, const std::string &function) {
    std::vector<Row> out;
    for (const Row &r : rows)
        if (r.function == function) out.push_back(r);
    return out;
}

} // namespace dist_table

#endif
