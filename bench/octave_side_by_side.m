% Time per element of the toolbox's CDF and special-function plug-ins,
% built for GNU Octave (build/octave), beside the functions an Octave user
% would call instead (Octave's own and its statistics package), on the same
% points in the same session.
% Usage: octave-cli octave_side_by_side.m <repository root> <output file>
%
% Each case is timed as CPU time of this process for one call on the whole
% column, ours and Octave's alternating, repeated; the median per element of
% each goes to the output file, one line per case:
%     <case> <ours ns per element> <octave ns per element>
1;

function t = cpu_per_call(f)
  t0 = cputime();
  y = f();
  t = cputime() - t0;
end

function [ours, theirs] = timed(f_ours, f_theirs, n, reps)
  y = f_ours();  % the first call loads the plug-in or the package function
  y = f_theirs();
  a = zeros(reps, 1);
  b = zeros(reps, 1);
  for r = 1:reps
    a(r) = cpu_per_call(f_ours);
    b(r) = cpu_per_call(f_theirs);
  end
  ours = median(a) / n * 1e9;
  theirs = median(b) / n * 1e9;
end

args = argv();
root = args{1};
outfile = args{2};
addpath(fullfile(root, 'build', 'octave'));
warning('off', 'all');
pkg load statistics

rand('seed', 42);
n = 1e6;
reps = 5;
u = rand(n, 1);
counts = floor(31 * u);                 % 0 .. 30
x12 = 12 * u;
x20 = 20 * u;
t6 = 12 * u - 6;
f5 = 5 * u;
x25 = 25 * u;
x8 = 8 * u;
z = 10 * u - 5;
p = u * (1 - 2e-9) + 1e-9;
g = 20 * u + 0.01;

cases = {
  'gamma_lower(x,3)/gammainc',            @() gamma_lower(x12, 3),           @() gammainc(x12, 3);
  'gamma_lower(x,3.5)/gammainc',          @() gamma_lower(x12, 3.5),         @() gammainc(x12, 3.5);
  'chisquare_lower(x,5)/chi2cdf',         @() chisquare_lower(x20, 5),       @() chi2cdf(x20, 5);
  'poisson_lower(k,10)/gammainc_upper',   @() poisson_lower(counts, 10),     @() gammainc(10, counts + 1, 'upper');
  'noncentralchi2_lower(x,4,3)/ncx2cdf',  @() noncentralchi2_lower(x25, 4, 3), @() ncx2cdf(x25, 4, 3);
  'beta_lower(x,2,5)/betainc',            @() beta_lower(u, 2, 5),           @() betainc(u, 2, 5);
  'beta_lower(x,2.5,5.5)/betainc',        @() beta_lower(u, 2.5, 5.5),       @() betainc(u, 2.5, 5.5);
  'negbinomial_lower(k,5,0.4)/nbincdf',   @() negbinomial_lower(counts, 5, 0.4), @() nbincdf(counts, 5, 0.4);
  'fisherf_lower(x,5,10)/fcdf',           @() fisherf_lower(f5, 5, 10),      @() fcdf(f5, 5, 10);
  'studentt_lower(t,7)/tcdf',             @() studentt_lower(t6, 7),         @() tcdf(t6, 7);
  'studentt_lower(t,7.5)/tcdf',           @() studentt_lower(t6, 7.5),       @() tcdf(t6, 7.5);
  'noncentralf_lower(x,4,12,3)/ncfcdf',   @() noncentralf_lower(x8, 4, 12, 3), @() ncfcdf(x8, 4, 12, 3);
  'gausscum/normcdf',                     @() gausscum(z),                   @() normcdf(z);
  'gaussquant/norminv',                   @() gaussquant(p),                 @() norminv(p);
  'digamma/psi',                          @() digamma(g),                    @() psi(g);
};

fid = fopen(outfile, 'w');
for k = 1:rows(cases)
  [ours, theirs] = timed(cases{k, 2}, cases{k, 3}, n, reps);
  fprintf(fid, '%s %.4g %.4g\n', cases{k, 1}, ours, theirs);
  printf('%-40s %9.1f ns %9.1f ns  %.2f\n', cases{k, 1}, ours, theirs, ours / theirs);
end
fclose(fid);
