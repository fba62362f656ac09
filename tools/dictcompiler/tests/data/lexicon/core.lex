# Core lexicon of the compiler test.
the  | ART  | 1C | その/adj-pn
of   | OF   | of | の/prt
be   | BE   | verb | である/exp
was  | BE   | verb.past | <be
of   | PREP | of | の/prt
