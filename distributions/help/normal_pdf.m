% NORMAL_PDF  Normal probability density.
%
%   f = normal_pdf(x)
%   f = normal_pdf(x, mu, sigma)
%
%   x      points, any real array.
%   mu     mean (default 0), finite.
%   sigma  standard deviation (default 1), 0 < sigma < Inf.
%   f      the density exp(-z^2/2)/(sigma sqrt(2 pi)), z = (x - mu)/sigma,
%          to a few ulps for every z (the rounding of z^2 is taken into
%          account); 0 at infinite x.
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
%     f = normal_pdf([0 1 2])       % 0.3989  0.2420  0.0540
%
%   See also normal_cdf.

%!assert (normal_pdf ([0 1 2]), exp (-[0 1 2] .^ 2 / 2) / sqrt (2 * pi), -1e-15)
%!assert (normal_pdf (35), 3.9403962771360243e-267, -1e-14)
%!assert (normal_pdf (7, 1, 2), 0.0022159242059690036, -1e-15)
%!assert (normal_pdf ([-Inf Inf NaN]), [0 0 NaN])
%!assert (size (normal_pdf ([1 2], [1; 2])), [2 2])
%!assert (normal_pdf (1, 0, [0 -1 NaN]), [NaN NaN NaN])
%!error <^normal_pdf: inputs 1 and 2 have incompatible sizes> normal_pdf ([1 2], [1 2 3])
