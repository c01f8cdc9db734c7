% KERNDENS  Kernel density and distribution function estimates.
%
%   f = kerndens(x, xi, h)
%   [f, F] = kerndens(x, xi, h, ktype)
%
%   x      evaluation points, real double array of any shape.
%   xi     the data sample (its shape is ignored).
%   h      bandwidth relative to the sample standard deviation: one value
%          for all data points or one per data point, each positive. A
%          first element 0 asks for the rule of thumb 1.0487 n^-0.2
%          (Epanechnikov) or 1.0592 n^-0.2 (Gaussian), n = numel(xi).
%          A negative or NaN bandwidth is refused.
%   ktype  optional kernel: first element truncated to an integer; 1 (and
%          [] or no ktype) selects the Epanechnikov kernel scaled to unit
%          variance, any other value the Gaussian kernel.
%   f      density estimate at x, F distribution estimate at x, both with
%          the dimensions of x. A sample of one point has no standard
%          deviation and a sample holding NaN has no place: every estimate
%          is then NaN, for both kernels. A NaN in x gives NaN at that
%          point only. An empty sample gives zeros.
%
%   Errors (exact messages):
%     "Not enough input arguments."                 fewer than three inputs
%     "Too many input arguments."                   more than four inputs
%     "kerndens: too many output arguments."
%         more than two outputs requested
%     "Function not defined for variables of input class"  an input not double
%     "Function not defined for sparse matrices"    a sparse input
%     "X must be real."                             a complex input
%     "xi and h are incompatible"
%         h with neither 1 nor numel(xi) elements
%     "Bandwidths h must be positive, or 0 for the rule-of-thumb bandwidth"
%         a negative or NaN element of h
%
%   Example:
%     [f, F] = kerndens(linspace(-3, 3, 7), randn(1, 200), 0, 2);
%
%   See also gausscum.

%!test  # Gaussian kernel; h scales the sample standard deviation
%! xi = [-1 0 0.5 2];
%! x = [-0.5 0.25 1];
%! h = 0.7 * std (xi);
%! [f, F] = kerndens (x, xi, 0.7, 2);
%! z = (x(:) - xi) / h;
%! assert (f(:), mean (exp (-z .^ 2 / 2) / sqrt (2 * pi), 2) / h, -1e-13);
%! assert (F(:), mean (0.5 * erfc (-z / sqrt (2)), 2), -1e-13);
%!test  # the distribution estimate runs from 0 to 1
%! [f, F] = kerndens ([-100 100], [0 1 2], 0.5, 2);
%! assert (F(:), [0; 1]);
%!assert (kerndens ([0 1], [0 0.5 2], 0.8), kerndens ([0 1], [0 0.5 2], 0.8, []))  # default kernel
%!error <kerndens: Not enough input arguments.> f = kerndens ();
