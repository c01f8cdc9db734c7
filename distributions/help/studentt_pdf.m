% STUDENTT_PDF  Student's t probability density.
%
%   f = studentt_pdf(x, df)
%
%   x      points, any real array.
%   df     degrees of freedom, df > 0; df = Inf gives the standard normal
%          distribution. df <= 0 or NaN gives NaN.
%   f      the density Gamma((df+1)/2)/(sqrt(df pi) Gamma(df/2))
%          (1 + x^2/df)^(-(df+1)/2), its constant in log space (tending to
%          1/sqrt(2 pi) without cancellation as df grows); 0 at infinite x.
%
%   Element-wise over every argument with implicit expansion: along each
%   dimension the sizes are equal or 1, and the result has the expanded
%   size. Double, single, integer and logical arrays are read as numbers;
%   the result is single when any argument is single. A NaN argument gives
%   NaN there, and so does a parameter outside its domain or a probability
%   outside [0, 1]. Complex, text, cell and struct arguments and
%   incompatible sizes are refused.
%
%   Example:
%     f = studentt_pdf([0 1 2], 3)   % 0.3676  0.2067  0.0675
%
%   See also studentt_cdf.

%!assert (studentt_pdf ([0 1 2], 3), [0.36755259694786137 0.20674833578317202 0.067509660663892904], -1e-14)
%!assert (studentt_pdf (1, 1), 1 / (2 * pi), -1e-15)
%!assert (studentt_pdf (2, 1e12), exp (-2) / sqrt (2 * pi), -1e-11)
%!assert (studentt_pdf (2, Inf), exp (-2) / sqrt (2 * pi), -1e-15)
%!assert (studentt_pdf ([Inf -Inf NaN 0], [2 2 2 -1]), [0 0 NaN NaN])
%!error <^studentt_pdf: inputs 1 and 2 have incompatible sizes> studentt_pdf ([1 2], [1 2 3])
