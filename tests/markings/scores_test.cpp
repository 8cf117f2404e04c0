#include "harness.h"

// Markings, chords and grace notes as whole scores bring them about.

namespace kwt {
namespace {

TEST(MarkingsInScores, ComeOutAsWritten) {
  expectMusic({
      {"c4 ( d e f ) g a b c /", "\\qu c\\islurd0d\\qu d\\qu e\\tslur0f\\qu f"},
      {"c44 s d s e g /", "\\islurd0c\\qu c\\tslur0d\\qu d"},
      {"d4 Dp e f g /", "\\kwtdyn{-6}{.4}\\p\\qu d"},
      {"g45 Dp e4 f g /", "\\kwtdyn{-4}{-.5}\\p\\ql{'g}"},
      {"r4 Df d4 e f /", "\\kwtdyn{-5}0\\f\\qp"},
      {"c4 d e f D\"dolce\" /", "\\txtdyn{-5}0{\\medtype\\it dolce}\\qu f"},
      {"c4 D< d D< e D> f D> /", "\\hpstrt10\\qu c\\hpcend1{-6}0\\qu d\\hpstrt10\\qu e\\hpdend1{-4}0"},
      {"Ap d4 D< e f b- D< /", "\\Icresc1{-7}{1.2}\\qu d\\qu e\\qu f\\Tcresc1{-7}{1.2}\\qu b"},
      {"c4 oC oG om d e f /", "\\ccoda{'g}\\ssegno g\\mordent g\\qu{`c}"},
      {"c4 zb d ze e zf g /", "\\rq c\\qu b\\rq e\\qu d"},
      {"c4 zes d e f /", "\\bigsh e\\zq e\\qu c"},
      {"G2c d e4 d c2 /",
       "\\settiny\\off{-12.0pt}\\ibu0c5\\zqb0c\\off{6.0pt}\\tbu0\\zqb0d\\off{6.0pt}\\resetsize\\qu e"},
      {"c4 GAd e f g /", "\\qu c\\gaft{1.5}{\\zcu d}\\qu e"},
  });
}

TEST(MarkingsInScores, StopWhereASlurCannotBeWritten) {
  expectFailures({{"c4 ( ) d4 e f /", "Bad place in doslur"}});
}

}  // namespace
}  // namespace kwt
