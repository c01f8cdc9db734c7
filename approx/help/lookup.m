% LOOKUP  Interval lookup in a sorted table.
%
%   I = lookup(table, x)
%   I = lookup(table, x, endadj)
%
%   table   real double, non-decreasing (not checked), at least one element;
%           its shape does not matter.
%   x       real double array of any shape.
%   endadj  optional (first element, truncated; default 0): 1 or 3 puts
%           values below the table on the last entry of its leading run of
%           equal values; 2 or 3 keeps values at or above the top on the last
%           entry before its trailing run of equal values (n - 1 for a table
%           whose last two entries differ).
%   I       positions, with the dimensions of x: the largest i with
%           table(i) <= x, 0 below the table. A NaN value gives NaN.
%   With endadj 0, 1, 2, 3 and a strictly increasing table the result equals
%   that of Octave's own lookup with no option, 'l', 'r' and 'lr'.
%
%   In GNU Octave, a call of a form this plug-in does not take and Octave's
%   built-in lookup does (a text option, cell arrays of strings, text, other
%   classes than double, complex or sparse arguments, an empty or a
%   descending table) is answered by the built-in, so Octave's own functions
%   that call lookup behave as without the toolbox.
%
%   Errors (exact messages):
%     "Two arguments must be passed"             fewer than two inputs
%     "lookup: too many output arguments."       more than one output
%     "Input arguments of inproper type"
%         table or x not double, sparse or complex
%     "Table must contain at least one element"  an empty table
%
%   Example:
%     lookup([1 2 3], [0 1 1.5 3 4])      % [0 1 1 3 3]
%     lookup([1 2 3], [0 1 1.5 3 4], 3)   % [1 1 1 2 2]
%
%   See also rowlocate.

%!assert (lookup ([1 2 3], [0 1 1.5 3 4]), [0 1 1 3 3])
%!assert (lookup ([1 2 3], [0 1 1.5 3 4], 3), [1 1 1 2 2])
%!assert (lookup ([1 2 3 4], [2.5 NaN]), [2 NaN])
%!assert (lookup ({'a', 'c', 'e'}, {'c', 'd'}, 'm'), [2 0])  # Octave's built-in answers
%!error <lookup: Table must contain at least one element> I = lookup (zeros (1, 0), 1, 1);
