# Core lexicon of the compiler test.
the  | ART  | 1C |
of   | OF   | of | の/prt
be   | BE   | __I | である/exp
was  | BE   | __A | <be
@form be was
