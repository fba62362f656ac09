# A core lexicon with mistakes.
go | VI99 | | 行く/v5k-s
eat | VT01 | | 食べる
come | VI01 | | 来る/v5k
went | VI01 | __A | <nowhere
just two | fields
