// C = rowkron(A, B): row-wise Kronecker product of two matrices with the
// same number of rows, full or sparse in any combination. The result is
// sparse when either input is; an empty input returns the other one.
#include "mex.h"
#include "pool.hpp"
#include "rowkron_kernels.hpp"
#include "size_arith.hpp"

#include <cstddef>

namespace {

// One message for both size overflows: the output column count p*q here and the stored-entry total
// of a sparse product.
const char *const kTooLarge = "Requested array exceeds the maximum possible size.";

// Adds to count rather than setting it, so the caller must pass zeroed counts; a sparse operand
// counts its stored entries, explicit zeros included, and a full one counts entries not equal to
// 0.
void count_rows(std::size_t *count, const mxArray *a) {
    if (mxIsSparse(a))
        linalg::count_row_stored(count, mxGetIr(a), mxGetJc(a), mxGetN(a));
    else
        linalg::count_row_nonzeros(count, mxGetPr(a), mxGetM(a), mxGetN(a));
}

// Sizes the sparse result exactly before filling it: row r holds countA(r)*countB(r) entries, so a
// row with 2 counted entries in A and 3 in B gives 6.
mxArray *sparse_product(const mxArray *A, const mxArray *B, std::size_t m, std::size_t p, std::size_t q,
                        std::size_t pq) {
    // Zero-filled because count_rows only adds; the first m slots take A's row counts, the next m
    // take B's.
    std::size_t *count = static_cast<std::size_t *>(mxCalloc(2 * m, sizeof(std::size_t)));
    count_rows(count, A);
    count_rows(count + m, B);
    std::size_t total = 0;
    const bool fits = linalg::kron_entry_total(count, count + m, m, &total);
    mxFree(count);
    if (!fits) mexErrMsgTxt(kTooLarge);

    mxArray *C = mxCreateSparse(m, pq, total, mxREAL);
    double *cv = mxGetPr(C);
    mwIndex *cir = mxGetIr(C), *cjc = mxGetJc(C);
    // The caller sends only cases with a sparse operand, so the last branch is A sparse with B
    // full.
    if (mxIsSparse(A) && mxIsSparse(B))
        linalg::rowkron_sparse_sparse(cv, cir, cjc, mxGetPr(A), mxGetIr(A), mxGetJc(A), p, mxGetPr(B), mxGetIr(B),
                                      mxGetJc(B), q);
    else if (mxIsSparse(B))
        linalg::rowkron_full_sparse(cv, cir, cjc, mxGetPr(A), m, p, mxGetPr(B), mxGetIr(B), mxGetJc(B), q);
    else
        linalg::rowkron_sparse_full(cv, cir, cjc, mxGetPr(A), mxGetIr(A), mxGetJc(A), p, mxGetPr(B), m, q);
    return C;
}

} // namespace

void mexFunction(int nlhs, mxArray *plhs[], int nrhs, const mxArray *prhs[]) {
    if (nrhs != 2) mexErrMsgTxt("Two parameters must be passed");
    if (nlhs > 1) mexErrMsgTxt("rowkron: too many output arguments.");
    const mxArray *A = prhs[0], *B = prhs[1];
    if (!mxIsDouble(A) || !mxIsDouble(B)) mexErrMsgTxt("Inputs must be full or sparse double matrices");
    if (mxIsComplex(A) || mxIsComplex(B)) mexErrMsgTxt("Complex matrices not supported in rowkron");
    if (mxGetM(A) != mxGetM(B)) mexErrMsgTxt("Matrices must have the same number of rows");

    // The emptiness checks come after the row check, so the returned copy has the row count of the
    // other input.
    if (mxIsEmpty(A)) {
        plhs[0] = mxDuplicateArray(B);
        return;
    }
    if (mxIsEmpty(B)) {
        plhs[0] = mxDuplicateArray(A);
        return;
    }
    const std::size_t m = mxGetM(A), p = mxGetN(A), q = mxGetN(B);
    std::size_t pq;
    // Refused before any allocation when the column count p*q overflows.
    if (!sizes::checked_mul(p, q, &pq)) mexErrMsgTxt(kTooLarge);

    if (mxIsSparse(A) || mxIsSparse(B)) {
        plhs[0] = sparse_product(A, B, m, p, q, pq);
    } else {
        // Both inputs are full, so the result is full and stores every product, zeros included.
        plhs[0] = mxCreateDoubleMatrix(m, pq, mxREAL);
        double *C = mxGetPr(plhs[0]);
        const double *a = mxGetPr(A), *b = mxGetPr(B);
        // A memory-bound product: about a third of a nanosecond per entry
        // read or written.
        parallel::for_slices(
            m, 0.35 * static_cast<double>(pq + p + q),
            [&](std::size_t begin, std::size_t end) { linalg::rowkron_full_rows(C, a, b, m, p, q, begin, end); }, 8);
    }
}
