# Core lexicon of the system dictionary: the function words, irregular forms and common words
# that the grammar relies on, with their Japanese. The compiler adds WordNet's and edict's words.
#
# One reading (fine part of speech) a line:
#   headword | grammar code | grammar strings | translations
# grammar code: a name of data/lexical/grammar_code_names.txt.
# grammar strings: up to three, separated by commas; may be empty. The first may be a preset
#   that stands for the strings of its kind, as the generic-entry templates shape them; strings
#   written after it replace its second and third:
#     noun (countable, with its plural class) noun.mass noun.plural name
#     verb (base) verb.pres (present, not third singular) verb.3sg verb.past (past only)
#     verb.pastppl (past and participle) verb.ppl (participle only) verb.ger (-ing form)
#     adj adj.cmp adj.sup adv
#   "verb, up" is a particle verb with its particle as second string. Pronouns spell out their
#   noun strings (number, nominative and accusative in places 1-6).
# translations: Japanese/marker items separated by ";" in the order they are offered; the marker
#   is an edict part-of-speech marker of japanese_classes.map (n, v1, v5k, adj-i, adj-na, adv,
#   prt, conj ...) that says how the word is stored and inflected. Or "<base": the reading is a
#   form (CF) of the base headword's reading with the same grammar code and shares its
#   translations. Every other reading needs a translation.
#   Verbs and adjectives get their regular and WordNet-listed forms from the compiler; CF lines
#   here give the forms that must carry their own strings.
# The grammatical-form words of the dictionary are the headwords with a reading whose code begins
#   with CONJ, PREP or ART; "and", "of" and "to" keep their own codes and have such a reading too.
# "@cannot-end" lines list headwords after whose period the sentence goes on ("Mr. Smith"); every
#   reading of them carries fine-POS flag 6. They must have readings from this file or WordNet.

# Final punctuation: the sentence rules end a clause with one of them.
.          | PRD   |  | 。/exp
?          | QMARK |  | ？/exp
!          | EXMRK |  | ！/exp

# Articles and determiners
the        | ART   | 1C | その/adj-pn
a          | ART   | 0S | ある/adj-pn
an         | ART   | 0S | ある/adj-pn
this       | DET   | S | この/adj-pn
this       | PRN   | S | これ/pn
that       | DET   | S | その/adj-pn; あの/adj-pn
that       | PRN   | S | それ/pn; あれ/pn
that       | CONJthat |  | ということ/exp
that       | RelPron |  | ところの/exp
these      | DET   | P | これらの/adj-pn
these      | PRN   | P | これら/pn
those      | DET   | P | それらの/adj-pn; あれらの/adj-pn
those      | PRN   | P | それら/pn; あれら/pn
some       | DET   | C | いくつかの/adj-pn; 何か/pn
any        | DET   | C | どんな/adj-pn; 何か/pn
each       | DET   | S | それぞれの/adj-pn; 各/pn
every      | DET   | S | すべての/adj-pn; 毎/pn
either     | DET   | S | どちらかの/adj-pn
neither    | DET   | S | どちらも/adv
no         | NEG-DET | C | 何も/adv
no         | YES   |  | いいえ/int
yes        | YES   |  | はい/int
all        | ALL   | P | すべて/n; 全部/n
both       | BOTH  | P | 両方/n
another    | another | S | もう一つの/adj-pn; 別の/adj-pn
others     | PRN   | P | 他の人たち/pn; 他の物/pn
off        | PREP  | off | から/prt
off        | ADV   | adv | 離れて/adv
other      | ADJ   | adj | 他の/adj-pn; 別の/adj-pn
such       | DET   | C | そのような/adj-pn
many       | many  | P | 多くの/adj-pn; たくさん/adv
much       | Much  | S | たくさん/adv; 多くの/adj-pn
more       | more  |  | もっと/adv
most       | most  |  | 最も/adv; ほとんど/n
few        | few   | P | 少数の/adj-pn; ほとんどない/exp
fewer      | few   | P | <few
less       | less  |  | より少なく/adv
enough     | ENOUGH |  | 十分/adj-na
very       | very  |  | とても/adv; 非常に/adv
too        | Too   |  | あまりに/adv; も/prt
so         | SO    |  | とても/adv; そう/adv
so         | CONJso |  | だから/conj
not        | Not   |  | ない/adj-i
n't        | Not   |  | ない/adj-i
never      | NEG-ADVnever |  | 決して/adv
# Personal pronouns. "I" is singular but takes the verb forms of the plural ("I see"), so its
# number is any; the possessive determiners are NPPOS1 readings too, whose particle "no" the
# transfer rules add.
i          | PRN   | CSSC1001110U0__ | 私/pn; 僕/pn
me         | PRN   | SSSC0101110U0__ | <i
my         | PRN   | S | 私の/adj-pn
mine       | PRN   | S | 私のもの/pn
myself     | PRN   | S | 私自身/pn; 自分/pn
you        | PRN   | CCCC1101110U0__ | あなた/pn; 君/pn
your       | PRN   | C | あなたの/adj-pn
yours      | PRN   | C | あなたのもの/pn
yourself   | PRN   | S | あなた自身/pn; 自分/pn
yourselves | PRN   | P | あなたたち自身/pn
he         | PRN   | SSSC1001110U0__ | 彼/pn
him        | PRN   | SSSC0101110U0__ | <he
his        | PRN   | S | 彼の/adj-pn; 彼のもの/pn
himself    | PRN   | S | 彼自身/pn; 自分/pn
she        | PRN   | SSSC1001110U0__ | 彼女/pn
her        | PRN   | SSSC0101110U0__ | <she
hers       | PRN   | S | 彼女のもの/pn
herself    | PRN   | S | 彼女自身/pn; 自分/pn
it         | it    | SSSC1101110U0__ | それ/pn
its        | PRN   | S | その/adj-pn
itself     | PRN   | S | それ自体/pn
we         | PRN   | PPPC1000120U0__ | 私たち/pn; 我々/pn
us         | PRN   | PPPC0100120U0__ | <we
our        | PRN   | P | 私たちの/adj-pn
ours       | PRN   | P | 私たちのもの/pn
ourselves  | PRN   | P | 私たち自身/pn
they       | PRN   | PPPC1000120U0__ | 彼ら/pn
them       | PRN   | PPPC0100120U0__ | <they
their      | PRN   | P | 彼らの/adj-pn
theirs     | PRN   | P | 彼らのもの/pn
my         | NPPOS1 |  | 私/pn
your       | NPPOS1 |  | あなた/pn
his        | NPPOS1 |  | 彼/pn
her        | NPPOS1 |  | 彼女/pn
its        | NPPOS1 |  | それ/pn
our        | NPPOS1 |  | 私たち/pn
their      | NPPOS1 |  | 彼ら/pn
themselves | PRN   | P | 彼ら自身/pn
one        | PRN   | S | 人/n
someone    | PRN   | S | 誰か/pn
somebody   | PRN   | S | 誰か/pn
something  | PRN   | S | 何か/pn
anyone     | PRN   | S | 誰か/pn; 誰でも/pn
anybody    | PRN   | S | 誰か/pn; 誰でも/pn
anything   | PRN   | S | 何か/pn; 何でも/pn
everyone   | PRN   | S | 皆/pn; 誰でも/pn
everybody  | PRN   | S | 皆/pn
everything | PRN   | S | すべて/n; 何でも/pn
nobody     | NEG-PRN | S | 誰も/pn
nothing    | NEG-PRN | S | 何も/pn
none       | NEG-PRN | C | 誰も/pn; 何も/pn
# Question words and relative pronouns
what       | WHQ   | C | 何/pn
who        | WHQ   | C | 誰/pn
whom       | WHQ   | C | <who
whose      | WHOSE |  | 誰の/adj-pn
which      | which |  | どれ/pn; どちら/pn
where      | Nwhere |  | どこ/pn
when       | Nwhen |  | いつ/pn
when       | CONJwhen |  | とき/n
why        | WHY   |  | なぜ/adv
how        | HOWADV |  | どのように/adv; どう/adv
whether    | whether |  | かどうか/exp
if         | if    |  | もし/adv
# Prepositions (Japanese particles and postpositions)
of         | OF    | of | の/prt
of         | PREP  | of | の/prt
to         | TO    |  | に/prt; へ/prt
to         | PREP  | to | に/prt; へ/prt
in         | PREP  | in | で/prt; に/prt; の中に/exp
on         | PREP  | on | の上に/exp; に/prt
at         | PREP  | at | で/prt; に/prt
for        | PREP  | for | のために/exp; に/prt
with       | PREP  | with | と/prt; で/prt
from       | PREP  | from | から/prt
by         | BY    | by | によって/exp; で/prt
about      | PREP  | about | について/exp; 約/pref
into       | PREP  | into | の中へ/exp; に/prt
onto       | PREP  | on | の上へ/exp
upon       | PREP  | upon | の上に/exp
over       | PREP  | over | の上に/exp; を越えて/exp
under      | PREP  | under | の下に/exp
above      | PREP  | above | の上に/exp
below      | PREP  | below | の下に/exp
between    | PREP  | between | の間に/exp
among      | PREP  | among | の中で/exp
through    | PREP  | through | を通して/exp
during     | PREP  | during | の間/exp
before     | PREP  | before | の前に/exp
before     | CONJbefore |  | 前に/adv
after      | PREP  | after | の後で/exp
after      | CONJafter |  | 後で/adv
since      | PREP  | since | 以来/n
until      | CONJuntil |  | まで/prt
till       | CONJuntil |  | まで/prt
against    | PREP  | against | に反対して/exp; に対して/exp
without    | PREP  | without | なしで/exp
within     | PREP  | in | 以内に/exp
toward     | PREP  | toward | の方へ/exp
towards    | PREP  | toward | の方へ/exp
beside     | PREP  | near | のそばに/exp
near       | PREP  | near | の近くに/exp
behind     | PREP  | behind | の後ろに/exp
across     | PREP  | over | を横切って/exp
along      | PREP  | over | に沿って/exp
around     | PREP  | about | の周りに/exp
like       | PREP  | like | のような/exp; のように/exp
as         | AS    |  | として/exp; ように/exp
as         | CONJas |  | ので/conj
than       | THAN  |  | より/prt
per        | PREP  | per | につき/exp
# Conjunctions
and        | and   |  | と/prt; そして/conj
and        | CONJ  |  | そして/conj; と/prt
or         | OR    |  | または/conj; か/prt
but        | BUT   |  | しかし/conj; でも/conj
nor        | NOR   |  | も/prt
because    | CONJ  |  | なぜなら/conj; ので/conj
although   | CONJ  |  | けれども/conj
though     | CONJ  |  | けれども/conj
while      | CONJ  |  | 間に/exp; 一方/conj
unless     | CONJ  |  | でなければ/exp
however    | HOWEVER |  | しかし/conj
therefore  | ADV   | adv | だから/conj; したがって/conj
also       | ADV   | adv | また/adv; も/prt
else       | ADV   | adv | 他に/adv; ほか/n
only       | ADV   | adv | だけ/prt; ただ/adv
even       | ADV   | adv | さえ/prt; でも/prt
just       | ADV   | adv | ちょうど/adv; ただ/adv
still      | ADV   | adv | まだ/adv
already    | ADV   | adv | すでに/adv; もう/adv
yet        | ADV   | adv | まだ/adv
again      | ADV   | adv | 再び/adv; また/adv
here       | HERE  |  | ここ/pn
there      | THERE |  | そこ/pn
there      | ADV   | adv | そこに/adv
now        | ADV   | adv | 今/n
then       | ADV   | adv | その時/n; それから/conj
today      | N     | noun | 今日/n
tomorrow   | N     | noun | 明日/n
yesterday  | N     | noun | 昨日/n
please     | please |  | どうぞ/adv; ください/exp
oh         | INTERJ |  | ああ/int
hello      | INTERJ |  | こんにちは/int
# be, have, do and the modals
be         | BE    | verb | である/exp; いる/v1; ある/v5r-i
am         | BE    | verb.3sg | <be
is         | BE    | verb.3sg | <be
are        | BE    | verb.pres | <be
was        | BE    | verb.past | <be
were       | BE    | verb.past | <be
been       | BE    | verb.ppl | <be
being      | BE    | verb.ger | <be
have       | HAVE  | verb | 持つ/v5t; ある/v5r-i
has        | HAVE  | verb.3sg | <have
had        | HAVE  | verb.pastppl | <have
having     | HAVE  | verb.ger | <have
do         | VT01  | verb | する/vs-i
does       | VT01  | verb.3sg | <do
did        | VT01  | verb.pastppl | <do
done       | VT01  | verb.ppl | <do
doing      | VT01  | verb.ger | <do
do         | AUX   | P1 | する/vs-i
does       | AUX   | S1 | する/vs-i
did        | AUX   | C2 | する/vs-i
will       | AUX   |  | だろう/exp
would      | AUX   |  | だろう/exp
shall      | AUX   |  | しよう/exp
should     | AUX   |  | べき/adj-pn
can        | AUXCAN |  | できる/v1
could      | AUXCAN |  | できた/exp
may        | AUXMAY |  | かもしれない/exp
might      | AUXMAY |  | かもしれない/exp
must       | AUXMUST |  | ねばならない/exp
need       | AUX   |  | 必要がある/exp
ought      | AUX   |  | べき/adj-pn
# Contractions and clitics
's         | BE    | verb.3sg | <be
'm         | BE    | verb.3sg | <be
're        | BE    | verb.pres | <be
've        | HAVE  | verb.pres | <have
'd         | AUX   |  | だろう/exp
'll        | AUX   |  | だろう/exp
i'm        | BE    | verb.3sg | <be
you're     | BE    | verb.pres | <be
he's       | BE    | verb.3sg | <be
she's      | BE    | verb.3sg | <be
it's       | BE    | verb.3sg | <be
we're      | BE    | verb.pres | <be
they're    | BE    | verb.pres | <be
that's     | BE    | verb.3sg | <be
there's    | BE    | verb.3sg | <be
here's     | BE    | verb.3sg | <be
what's     | BE    | verb.3sg | <be
how's      | BE    | verb.3sg | <be
i've       | HAVE  | verb.pres | <have
you've     | HAVE  | verb.pres | <have
we've      | HAVE  | verb.pres | <have
they've    | HAVE  | verb.pres | <have
i'll       | AUX   |  | だろう/exp
you'll     | AUX   |  | だろう/exp
he'll      | AUX   |  | だろう/exp
she'll     | AUX   |  | だろう/exp
we'll      | AUX   |  | だろう/exp
they'll    | AUX   |  | だろう/exp
i'd        | AUX   |  | だろう/exp
you'd      | AUX   |  | だろう/exp
let's      | VT01  |  | しよう/exp
don't      | AUX   | P1 | ない/adj-i
doesn't    | AUX   | S1 | ない/adj-i
didn't     | AUX   | C2 | ない/adj-i
isn't      | BE    | verb.3sg | <be
aren't     | BE    | verb.pres | <be
wasn't     | BE    | verb.pastppl | <be
weren't    | BE    | verb.pastppl | <be
haven't    | HAVE  | verb.pres | <have
hasn't     | HAVE  | verb.3sg | <have
hadn't     | HAVE  | verb.pastppl | <have
can't      | AUXCAN |  | できない/adj-i
cannot     | AUXCAN |  | できない/adj-i
couldn't   | AUXCAN |  | できない/adj-i
won't      | AUX   |  | ないだろう/exp
wouldn't   | AUX   |  | ないだろう/exp
shouldn't  | AUX   |  | べきでない/exp
mustn't    | AUXMUST |  | てはいけない/exp
needn't    | AUX   |  | 必要はない/exp
# Numbers
zero       | NUMBER |  | ゼロ/n; 零/n
one        | NUMBER | S | 一/num; 一つ/n
two        | NUMBER | P | 二/num; 二つ/n
three      | NUMBER | P | 三/num; 三つ/n
four       | NUMBER | P | 四/num; 四つ/n
five       | NUMBER | P | 五/num; 五つ/n
six        | NUMBER | P | 六/num; 六つ/n
seven      | NUMBER | P | 七/num; 七つ/n
eight      | NUMBER | P | 八/num; 八つ/n
nine       | NUMBER | P | 九/num; 九つ/n
ten        | NUMBER | P | 十/num
eleven     | NUMBER | P | 十一/num
twelve     | NUMBER | P | 十二/num
twenty     | NUMBER | P | 二十/num
thirty     | NUMBER | P | 三十/num
forty      | NUMBER | P | 四十/num
fifty      | NUMBER | P | 五十/num
hundred    | NUMBER | P | 百/num
thousand   | NUMBER | P | 千/num
million    | NUMBER | P | 百万/num
first      | ORDINAL |  | 最初の/adj-pn; 第一/n
second     | ORDINAL |  | 二番目の/adj-pn
third      | ORDINAL |  | 三番目の/adj-pn
last       | ADJ   | adj | 最後の/adj-pn
# Common irregular verbs (their other forms come from WordNet's exception lists)
go         | VI01  | verb | 行く/v5k-s
went       | VI01  | verb.past | <go
gone       | VI01  | verb.ppl | <go
come       | VI01  | verb | 来る/vk
came       | VI01  | verb.past | <come
get        | VT01  | verb | 得る/v1; 手に入れる/v1
got        | VT01  | verb.pastppl | <get
make       | VT01  | verb | 作る/v5r
made       | VT01  | verb.pastppl | <make
take       | VT01  | verb | 取る/v5r; 連れて行く/v5k-s
took       | VT01  | verb.past | <take
taken      | VT01  | verb.ppl | <take
give       | VT01  | verb | 与える/v1; あげる/v1
gave       | VT01  | verb.past | <give
given      | VT01  | verb.ppl | <give
see        | VT01  | verb | 見る/v1; 会う/v5u
saw        | VT01  | verb.past | <see
seen       | VT01  | verb.ppl | <see
say        | VT01  | verb | 言う/v5u
said       | VT01  | verb.pastppl | <say
tell       | VT01  | verb | 言う/v5u; 伝える/v1; 話す/v5s
told       | VT01  | verb.pastppl | <tell
know       | VT01  | verb | 知る/v5r
knew       | VT01  | verb.past | <know
known      | VT01  | verb.ppl | <know
think      | VT01  | verb | 思う/v5u; 考える/v1
thought    | VT01  | verb.pastppl | <think
eat        | VT01  | verb | 食べる/v1
ate        | VT01  | verb.past | <eat
eaten      | VT01  | verb.ppl | <eat
write      | VT01  | verb | 書く/v5k
wrote      | VT01  | verb.past | <write
written    | VT01  | verb.ppl | <write
read       | VT01  | verb | 読む/v5m
buy        | VT01  | verb | 買う/v5u
bought     | VT01  | verb.pastppl | <buy
leave      | VT01  | verb | 去る/v5r; 残す/v5s
left       | VT01  | verb.pastppl | <leave
find       | VT01  | verb | 見つける/v1
found      | VT01  | verb.pastppl | <find
feel       | VT01  | verb | 感じる/v1
felt       | VT01  | verb.pastppl | <feel
become     | VI01  | verb | なる/v5r
became     | VI01  | verb.past | <become
begin      | VT01  | verb | 始める/v1
began      | VT01  | verb.past | <begin
begun      | VT01  | verb.ppl | <begin
run        | VI01  | verb | 走る/v5r
ran        | VI01  | verb.past | <run
speak      | VT01  | verb | 話す/v5s
spoke      | VT01  | verb.past | <speak
spoken     | VT01  | verb.ppl | <speak
stand      | VI01  | verb | 立つ/v5t
stood      | VI01  | verb.pastppl | <stand
sit        | VI01  | verb | 座る/v5r
sat        | VI01  | verb.pastppl | <sit
sleep      | VI01  | verb | 眠る/v5r; 寝る/v1
slept      | VI01  | verb.pastppl | <sleep
# Common words the grammar tests rely on
want       | VT01  | verb | 欲しい/adj-i; 望む/v5m
like       | VT01  | verb | 好む/v5m
help       | VT01  | verb | 助ける/v1; 手伝う/v5u
wait       | VI01  | verb | 待つ/v5t
study      | VT01  | verb | 勉強/vs; 研究/vs
good       | ADJ   | adj | 良い/adj-i; いい/adj-i
bad        | ADJ   | adj | 悪い/adj-i
big        | ADJ   | adj | 大きい/adj-i
small      | ADJ   | adj | 小さい/adj-i
new        | ADJ   | adj | 新しい/adj-i
old        | ADJ   | adj | 古い/adj-i; 年をとった/exp
beautiful  | ADJ   | adj | 美しい/adj-i; きれい/adj-na
quiet      | ADJ   | adj | 静か/adj-na
well       | ADV   | adv | よく/adv; 上手に/adv
better     | ADJ   | adj.cmp | <good
best       | ADJ   | adj.sup | <good

# Common verbs
walk       | VI01  | verb | 歩く/v5k
look       | VI01  | verb | 見る/v1
seem       | VI01  | verb | 見える/v1; 思われる/v1
check      | VT01  | verb | 確認する/vs-i; 調べる/v1
stop       | VT01  | verb | 止める/v1; やめる/v1
stop       | VI01  | verb | 止まる/v5r
ask        | VT01  | verb | 尋ねる/v1; 頼む/v5m
happen     | VI01  | verb | 起こる/v5r
call       | VT01  | verb | 呼ぶ/v5b; 電話する/vs-i
work       | VI01  | verb | 働く/v5k
live       | VI01  | verb | 住む/v5m; 生きる/v1
play       | VI01  | verb | 遊ぶ/v5b
play       | VT01  | verb | する/vs-i; 演奏する/vs-i
use        | VT01  | verb | 使う/v5u; 利用する/vs-i
try        | VT01  | verb | 試す/v5s; 努力する/vs-i
keep       | VT01  | verb | 保つ/v5t; 続ける/v1
put        | VT01  | verb | 置く/v5k
bring      | VT01  | verb | 持って来る/vk
show       | VT01  | verb | 見せる/v1; 示す/v5s
hear       | VT01  | verb | 聞く/v5k
listen     | VI01  | verb | 聞く/v5k
meet       | VT01  | verb | 会う/v5u
pay        | VT01  | verb | 払う/v5u
open       | VT01  | verb | 開ける/v1
close      | VT01  | verb | 閉める/v1
turn       | VI01  | verb | 曲がる/v5r; 回る/v5r
move       | VI01  | verb | 動く/v5k; 引っ越す/v5s
believe    | VT01  | verb | 信じる/v1
hold       | VT01  | verb | 持つ/v5t
send       | VT01  | verb | 送る/v5r
learn      | VT01  | verb | 学ぶ/v5b; 習う/v5u
understand | VT01  | verb | 理解する/vs-i; 分かる/v5r
remember   | VT01  | verb | 覚える/v1; 思い出す/v5s
forget     | VT01  | verb | 忘れる/v1
love       | VT01  | verb | 愛する/vs-s
hope       | VT01  | verb | 望む/v5m; 期待する/vs-i
start      | VT01  | verb | 始める/v1
start      | VI01  | verb | 始まる/v5r
finish     | VT01  | verb | 終える/v1
win        | VT01  | verb | 勝つ/v5t
lose       | VT01  | verb | 失う/v5u; 負ける/v1
decide     | VT01  | verb | 決める/v1; 決心する/vs-i
change     | VT01  | verb | 変える/v1
change     | VI01  | verb | 変わる/v5r
arrive     | VI01  | verb | 着く/v5k; 到着する/vs-i
return     | VI01  | verb | 帰る/v5r; 戻る/v5r
travel     | VI01  | verb | 旅行する/vs-i
swim       | VI01  | verb | 泳ぐ/v5g
fly        | VI01  | verb | 飛ぶ/v5b
sing       | VT01  | verb | 歌う/v5u
dance      | VI01  | verb | 踊る/v5r
drink      | VT01  | verb | 飲む/v5m
cook       | VT01  | verb | 料理する/vs-i
clean      | VT01  | verb | 掃除する/vs-i
wash       | VT01  | verb | 洗う/v5u
drive      | VT01  | verb | 運転する/vs-i
ride       | VT01  | verb | 乗る/v5r
sell       | VT01  | verb | 売る/v5r
teach      | VT01  | verb | 教える/v1
explain    | VT01  | verb | 説明する/vs-i
answer     | VT01  | verb | 答える/v1
agree      | VI01  | verb | 同意する/vs-i
visit      | VT01  | verb | 訪ねる/v1; 訪問する/vs-i
enjoy      | VT01  | verb | 楽しむ/v5m
die        | VI01  | verb | 死ぬ/v5n
cry        | VI01  | verb | 泣く/v5k
laugh      | VI01  | verb | 笑う/v5u
smile      | VI01  | verb | 微笑む/v5m
fall       | VI01  | verb | 落ちる/v1; 倒れる/v1
wear       | VT01  | verb | 着る/v1
carry      | VT01  | verb | 運ぶ/v5b
catch      | VT01  | verb | 捕まえる/v1
build      | VT01  | verb | 建てる/v1
break      | VT01  | verb | 壊す/v5s
cut        | VT01  | verb | 切る/v5r
draw       | VT01  | verb | 描く/v5k
choose     | VT01  | verb | 選ぶ/v5b
borrow     | VT01  | verb | 借りる/v1
lend       | VT01  | verb | 貸す/v5s
spend      | VT01  | verb | 過ごす/v5s; 使う/v5u
talk       | VI01  | verb | 話す/v5s
grow       | VI01  | verb | 育つ/v5t; 成長する/vs-i
# Particle and prepositional verbs: the particle is their second string
look at    | VT07  | verb, at | 見る/v1
look for   | VT07  | verb, for | 探す/v5s
look after | VT07  | verb, after | 世話をする/vs-i
wait for   | VT07  | verb, for | 待つ/v5t
listen to  | VT07  | verb, to | 聞く/v5k
give up    | VT07  | verb, up | 諦める/v1; やめる/v1
find out   | VT07  | verb, out | 見つけ出す/v5s; 知る/v5r
pick up    | VT07  | verb, up | 拾う/v5u
put on     | VT07  | verb, on | 着る/v1
take off   | VT07  | verb, off | 脱ぐ/v5g
turn on    | VT07  | verb, on | つける/v1
turn off   | VT07  | verb, off | 消す/v5s
get up     | VI03  | verb, up | 起きる/v1
go out     | VI03  | verb, out | 出かける/v1
come back  | VI03  | verb, back | 戻る/v5r; 帰って来る/vk
sit down   | VI03  | verb, down | 座る/v5r
stand up   | VI03  | verb, up | 立ち上がる/v5r
wake up    | VI03  | verb, up | 目を覚ます/v5s
# Common nouns (mass nouns take no plural; plural nouns are plural already)
water      | N     | noun.mass | 水/n
information | N    | noun.mass | 情報/n
money      | N     | noun.mass | お金/n; 金/n
work       | N     | noun.mass | 仕事/n
music      | N     | noun.mass | 音楽/n
food       | N     | noun.mass | 食べ物/n
rice       | N     | noun.mass | ご飯/n; 米/n
bread      | N     | noun.mass | パン/n
milk       | N     | noun.mass | 牛乳/n
tea        | N     | noun.mass | お茶/n
coffee     | N     | noun.mass | コーヒー/n
weather    | N     | noun.mass | 天気/n
rain       | N     | noun.mass | 雨/n
snow       | N     | noun.mass | 雪/n
advice     | N     | noun.mass | 助言/n; アドバイス/n
news       | N     | noun.mass | ニュース/n; 知らせ/n
homework   | N     | noun.mass | 宿題/n
furniture  | N     | noun.mass | 家具/n
english    | N     | noun.mass | 英語/n
japanese   | N     | noun.mass | 日本語/n
japanese   | ADJ   | adj | 日本の/adj-pn
people     | N     | noun.plural | 人々/n; 人たち/n
police     | N     | noun.plural | 警察/n
child      | N     | noun | 子供/n; 子/n
woman      | N     | noun | 女性/n; 女/n
man        | N     | noun | 男性/n; 男/n; 人/n
person     | N     | noun | 人/n
book       | N     | noun | 本/n
house      | N     | noun | 家/n
home       | N     | noun | 家/n; 家庭/n
school     | N     | noun | 学校/n
time       | N     | noun | 時間/n; 時/n
day        | N     | noun | 日/n
year       | N     | noun | 年/n
week       | N     | noun | 週/n
month      | N     | noun | 月/n
friend     | N     | noun | 友達/n; 友人/n
family     | N     | noun | 家族/n
mother     | N     | noun | 母/n; お母さん/n
father     | N     | noun | 父/n; お父さん/n
brother    | N     | noun | 兄弟/n; 兄/n
sister     | N     | noun | 姉妹/n; 姉/n
teacher    | N     | noun | 先生/n; 教師/n
student    | N     | noun | 学生/n; 生徒/n
car        | N     | noun | 車/n
train      | N     | noun | 電車/n
room       | N     | noun | 部屋/n
door       | N     | noun | ドア/n; 戸/n
window     | N     | noun | 窓/n
city       | N     | noun | 都市/n; 町/n
town       | N     | noun | 町/n
country    | N     | noun | 国/n
world      | N     | noun | 世界/n
way        | N     | noun | 道/n; 方法/n
word       | N     | noun | 言葉/n; 単語/n
name       | N     | noun | 名前/n
thing      | N     | noun | 物/n; こと/n
job        | N     | noun | 仕事/n
dog        | N     | noun | 犬/n
cat        | N     | noun | 猫/n
bird       | N     | noun | 鳥/n
fish       | N     | noun | 魚/n
tree       | N     | noun | 木/n
flower     | N     | noun | 花/n
sea        | N     | noun | 海/n
river      | N     | noun | 川/n
mountain   | N     | noun | 山/n
sun        | N     | noun | 太陽/n
morning    | N     | noun | 朝/n
night      | N     | noun | 夜/n
evening    | N     | noun | 夕方/n; 晩/n
hour       | N     | noun | 時間/n
minute     | N     | noun | 分/n
question   | N     | noun | 質問/n; 問題/n
problem    | N     | noun | 問題/n
idea       | N     | noun | 考え/n; アイデア/n
story      | N     | noun | 話/n; 物語/n
letter     | N     | noun | 手紙/n; 文字/n
language   | N     | noun | 言語/n; 言葉/n
hand       | N     | noun | 手/n
eye        | N     | noun | 目/n
head       | N     | noun | 頭/n
face       | N     | noun | 顔/n
box        | N     | noun | 箱/n
# Common adjectives
red        | ADJ   | adj | 赤い/adj-i
blue       | ADJ   | adj | 青い/adj-i
white      | ADJ   | adj | 白い/adj-i
black      | ADJ   | adj | 黒い/adj-i
green      | ADJ   | adj | 緑/adj-no
fast       | ADJ   | adj | 速い/adj-i; 早い/adj-i
slow       | ADJ   | adj | 遅い/adj-i
happy      | ADJ   | adj | 幸せ/adj-na; 嬉しい/adj-i
sad        | ADJ   | adj | 悲しい/adj-i
long       | ADJ   | adj | 長い/adj-i
short      | ADJ   | adj | 短い/adj-i
high       | ADJ   | adj | 高い/adj-i
low        | ADJ   | adj | 低い/adj-i
hot        | ADJ   | adj | 暑い/adj-i; 熱い/adj-i
cold       | ADJ   | adj | 寒い/adj-i; 冷たい/adj-i
warm       | ADJ   | adj | 暖かい/adj-i
cool       | ADJ   | adj | 涼しい/adj-i
easy       | ADJ   | adj | 簡単/adj-na; 易しい/adj-i
difficult  | ADJ   | adj | 難しい/adj-i
hard       | ADJ   | adj | 難しい/adj-i; 固い/adj-i
important  | ADJ   | adj | 重要/adj-na; 大切/adj-na
interesting | ADJ  | adj | 面白い/adj-i
young      | ADJ   | adj | 若い/adj-i
early      | ADJ   | adj | 早い/adj-i
late       | ADJ   | adj | 遅い/adj-i
busy       | ADJ   | adj | 忙しい/adj-i
free       | ADJ   | adj | 自由/adj-na; 暇/adj-na
kind       | ADJ   | adj | 親切/adj-na
nice       | ADJ   | adj | 素敵/adj-na; いい/adj-i
famous     | ADJ   | adj | 有名/adj-na
different  | ADJ   | adj | 違う/v5u
same       | ADJ   | adj | 同じ/adj-pn
large      | ADJ   | adj | 大きい/adj-i
little     | ADJ   | adj | 小さい/adj-i
great      | ADJ   | adj | 素晴らしい/adj-i; 偉大/adj-na
right      | ADJ   | adj | 正しい/adj-i
wrong      | ADJ   | adj | 間違った/adj-pn
true       | ADJ   | adj | 本当/adj-na
cheap      | ADJ   | adj | 安い/adj-i
expensive  | ADJ   | adj | 高い/adj-i
dark       | ADJ   | adj | 暗い/adj-i
bright     | ADJ   | adj | 明るい/adj-i
dirty      | ADJ   | adj | 汚い/adj-i
sure       | ADJ   | adj | 確か/adj-na
afraid     | ADJ   | adj | 怖い/adj-i
strong     | ADJ   | adj | 強い/adj-i
weak       | ADJ   | adj | 弱い/adj-i
poor       | ADJ   | adj | 貧しい/adj-i
delicious  | ADJ   | adj | おいしい/adj-i
# Common adverbs
often      | ADV   | adv | よく/adv; しばしば/adv
always     | ADV   | adv | いつも/adv
usually    | ADV   | adv | 普段/adv; たいてい/adv
sometimes  | ADV   | adv | 時々/adv
quickly    | ADV   | adv | 速く/adv; すぐに/adv
slowly     | ADV   | adv | ゆっくり/adv
really     | ADV   | adv | 本当に/adv
almost     | ADV   | adv | ほとんど/adv
together   | ADV   | adv | 一緒に/adv
soon       | ADV   | adv | すぐに/adv; まもなく/adv
later      | ADV   | adv | 後で/adv
maybe      | ADV   | adv | たぶん/adv
perhaps    | ADV   | adv | たぶん/adv; もしかしたら/adv
probably   | ADV   | adv | たぶん/adv; おそらく/adv
fast       | ADV   | adv | 速く/adv; 早く/adv
hard       | ADV   | adv | 一生懸命/adv
early      | ADV   | adv | 早く/adv
late       | ADV   | adv | 遅く/adv
ago        | ADV   | adv | 前に/adv

# More common words
up         | ADV   | adv | 上に/adv; 上へ/adv
up         | PREP  | up | の上へ/exp
out        | ADV   | adv | 外に/adv; 外へ/adv
down       | ADV   | adv | 下に/adv; 下へ/adv
back       | ADV   | adv | 戻って/adv; 後ろに/adv
back       | N     | noun | 背中/n; 後ろ/n
away       | ADV   | adv | 離れて/adv; 遠くに/adv
let        | VT01  | verb | させる/v1; 許す/v5s
thank      | VT01  | verb | 感謝する/vs-i
plan       | VT01  | verb | 計画する/vs-i
plan       | N     | noun | 計画/n; 予定/n
mean       | VT01  | verb | 意味する/vs-i
wish       | VT01  | verb | 願う/v5u; 望む/v5m
join       | VT01  | verb | 参加する/vs-i; 加わる/v5r
lie        | VI01  | verb | 横たわる/v5r; 嘘をつく/v5k
care       | VI01  | verb | 気にする/vs-i
dress      | VI01  | verb | 服を着る/v1
beat       | VT01  | verb | 打つ/v5t; 負かす/v5s
next       | ADJ   | adj | 次の/adj-pn
own        | ADJ   | adj | 自分の/adj-pn
able       | ADJ   | adj | できる/v1
ready      | ADJ   | adj | 準備ができた/adj-pn
ill        | ADJ   | adj | 病気/adj-na
lot        | N     | noun | たくさん/n; 多く/n
station    | N     | noun | 駅/n
bed        | N     | noun | ベッド/n; 寝床/n
dream      | N     | noun | 夢/n
girl       | N     | noun | 女の子/n; 少女/n
boy        | N     | noun | 男の子/n; 少年/n
sky        | N     | noun | 空/n
spring     | N     | noun | 春/n; 泉/n
summer     | N     | noun | 夏/n
autumn     | N     | noun | 秋/n
winter     | N     | noun | 冬/n
trouble    | N     | noun.mass | 問題/n; 困難/n
success    | N     | noun.mass | 成功/n
example    | N     | noun | 例/n
building   | N     | noun | 建物/n; ビル/n
game       | N     | noun | ゲーム/n; 試合/n
party      | N     | noun | パーティー/n; 党/n
breath     | N     | noun | 息/n
class      | N     | noun | クラス/n; 授業/n
feeling    | N     | noun | 気持ち/n; 感情/n
sight      | N     | noun | 光景/n; 視力/n
business   | N     | noun | 仕事/n; 商売/n
life       | N     | noun | 人生/n; 生活/n; 命/n
french     | N     | noun.mass | フランス語/n
mr         | N     | noun | 氏/n
mrs        | N     | noun | 夫人/n
dr         | N     | noun | 博士/n

# Frequent words whose edict senses rank poorly
provide    | VT01  | verb | 提供する/vs-i; 与える/v1
include    | VT01  | verb | 含む/v5m
appear     | VI01  | verb | 現れる/v1; 見える/v1
follow     | VT01  | verb | 従う/v5u; ついて行く/v5k-s
expect     | VT01  | verb | 期待する/vs-i; 予期する/vs-i
reach      | VT01  | verb | 着く/v5k; 届く/v5k
consider   | VT01  | verb | 考える/v1; 検討する/vs-i
increase   | VI01  | verb | 増える/v1; 増加する/vs-i
increase   | VT01  | verb | 増やす/v5s
receive    | VT01  | verb | 受け取る/v5r; もらう/v5u
lead       | VT01  | verb | 導く/v5k; 率いる/v1
continue   | VT01  | verb | 続ける/v1
continue   | VI01  | verb | 続く/v5k
serve      | VT01  | verb | 仕える/v1; 出す/v5s
remain     | VI01  | verb | 残る/v5r; 留まる/v5r
report     | VT01  | verb | 報告する/vs-i
develop    | VT01  | verb | 発展させる/v1; 開発する/vs-i
develop    | VI01  | verb | 発展する/vs-i
add        | VT01  | verb | 加える/v1; 足す/v5s
fight      | VI01  | verb | 戦う/v5u
cause      | VT01  | verb | 引き起こす/v5s
watch      | VT01  | verb | 見る/v1; 見守る/v5r
pass       | VT01  | verb | 通る/v5r; 渡す/v5s
require    | VT01  | verb | 必要とする/vs-i; 要求する/vs-i
set        | VT01  | verb | 置く/v5k; 設定する/vs-i
determine  | VT01  | verb | 決める/v1; 決定する/vs-i
produce    | VT01  | verb | 生産する/vs-i; 作る/v5r
offer      | VT01  | verb | 提供する/vs-i; 申し出る/v1
cover      | VT01  | verb | 覆う/v5u
contain    | VT01  | verb | 含む/v5m
allow      | VT01  | verb | 許す/v5s; 認める/v1
enter      | VT01  | verb | 入る/v5r
create     | VT01  | verb | 作る/v5r; 創造する/vs-i
obtain     | VT01  | verb | 得る/v1; 手に入れる/v1
describe   | VT01  | verb | 説明する/vs-i; 描写する/vs-i
raise      | VT01  | verb | 上げる/v1; 育てる/v1
reduce     | VT01  | verb | 減らす/v5s
rise       | VI01  | verb | 上がる/v5r; 昇る/v5r
support    | VT01  | verb | 支える/v1; 支持する/vs-i
establish  | VT01  | verb | 設立する/vs-i; 確立する/vs-i
stay       | VI01  | verb | 滞在する/vs-i; 留まる/v5r
apply      | VT01  | verb | 適用する/vs-i; 申し込む/v5m
drop       | VT01  | verb | 落とす/v5s
record     | VT01  | verb | 記録する/vs-i; 録音する/vs-i
control    | VT01  | verb | 制御する/vs-i; 支配する/vs-i
hit        | VT01  | verb | 打つ/v5t; 当たる/v5r
occur      | VI01  | verb | 起こる/v5r
demand     | VT01  | verb | 要求する/vs-i
represent  | VT01  | verb | 代表する/vs-i; 表す/v5s
seek       | VT01  | verb | 探す/v5s; 求める/v1
attempt    | VT01  | verb | 試みる/v1
involve    | VT01  | verb | 含む/v5m; 巻き込む/v5m
wonder     | VT01  | verb | 不思議に思う/v5u
accept     | VT01  | verb | 受け入れる/v1
prove      | VT01  | verb | 証明する/vs-i
claim      | VT01  | verb | 主張する/vs-i
kill       | VT01  | verb | 殺す/v5s
share      | VT01  | verb | 共有する/vs-i; 分ける/v1
fail       | VI01  | verb | 失敗する/vs-i
recognize  | VT01  | verb | 認める/v1; 認識する/vs-i
exist      | VI01  | verb | 存在する/vs-i
measure    | VT01  | verb | 測る/v5r
maintain   | VT01  | verb | 維持する/vs-i
assume     | VT01  | verb | 仮定する/vs-i; 思う/v5u
throw      | VT01  | verb | 投げる/v1
prevent    | VT01  | verb | 防ぐ/v5g
remove     | VT01  | verb | 取り除く/v5k
achieve    | VT01  | verb | 達成する/vs-i
deal       | VI01  | verb | 扱う/v5u
fill       | VT01  | verb | 満たす/v5s
realize    | VT01  | verb | 気づく/v5k; 実現する/vs-i
announce   | VT01  | verb | 発表する/vs-i
mention    | VT01  | verb | 言及する/vs-i
discover   | VT01  | verb | 発見する/vs-i
prepare    | VT01  | verb | 準備する/vs-i
suppose    | VT01  | verb | 思う/v5u
improve    | VT01  | verb | 改善する/vs-i
imagine    | VT01  | verb | 想像する/vs-i
pull       | VT01  | verb | 引く/v5k
save       | VT01  | verb | 救う/v5u; 貯める/v1
refuse     | VT01  | verb | 断る/v5r; 拒む/v5m
avoid      | VT01  | verb | 避ける/v1
miss       | VT01  | verb | 逃す/v5s; 懐かしむ/v5m
promise    | VT01  | verb | 約束する/vs-i
destroy    | VT01  | verb | 破壊する/vs-i
worry      | VI01  | verb | 心配する/vs-i
group      | N     | noun | グループ/n; 集団/n
place      | N     | noun | 場所/n
form       | N     | noun | 形/n; 用紙/n
state      | N     | noun | 状態/n; 州/n
part       | N     | noun | 部分/n; 役割/n
end        | N     | noun | 終わり/n; 端/n
number     | N     | noun | 数/n; 番号/n
area       | N     | noun | 地域/n; 面積/n
point      | N     | noun | 点/n; 要点/n
force      | N     | noun | 力/n
light      | N     | noun | 光/n; 明かり/n
side       | N     | noun | 側/n; 横/n
field      | N     | noun | 分野/n; 畑/n
body       | N     | noun | 体/n
program    | N     | noun | 番組/n; プログラム/n
interest   | N     | noun | 興味/n; 利子/n
effect     | N     | noun | 効果/n; 影響/n
death      | N     | noun | 死/n
church     | N     | noun | 教会/n
position   | N     | noun | 位置/n; 地位/n
wife       | N     | noun | 妻/n
husband    | N     | noun | 夫/n
officer    | N     | noun | 将校/n; 役人/n
power      | N     | noun.mass | 力/n; 権力/n
system     | N     | noun | 制度/n; システム/n
government | N     | noun | 政府/n
company    | N     | noun | 会社/n
rest       | N     | noun | 休憩/n; 残り/n
earth      | N     | noun | 地球/n
situation  | N     | noun | 状況/n
space      | N     | noun | 空間/n; 宇宙/n
table      | N     | noun | テーブル/n; 表/n
top        | N     | noun | 頂上/n; 上/n
nature     | N     | noun | 自然/n; 性質/n
color      | N     | noun | 色/n
future     | N     | noun | 未来/n; 将来/n
shape      | N     | noun | 形/n
degree     | N     | noun | 程度/n; 度/n
chance     | N     | noun | 機会/n; 可能性/n
front      | N     | noun | 前/n; 正面/n
certain    | ADJ   | adj | 確かな/adj-pn; ある/adj-pn
possible   | ADJ   | adj | 可能/adj-na
several    | ADJ   | adj | いくつかの/adj-pn
common     | ADJ   | adj | 普通/adj-na; 共通/adj-no
special    | ADJ   | adj | 特別/adj-na
simple     | ADJ   | adj | 簡単/adj-na; 単純/adj-na
similar    | ADJ   | adj | 似た/adj-pn
strange    | ADJ   | adj | 奇妙/adj-na; 不思議/adj-na
public     | ADJ   | adj | 公共の/adj-pn
real       | ADJ   | adj | 本当の/adj-pn; 現実の/adj-pn
full       | ADJ   | adj | いっぱい/adj-na
clear      | ADJ   | adj | 明らか/adj-na; 澄んだ/adj-pn
ever       | ADV   | adv | かつて/adv; 今までに/adv
rather     | ADV   | adv | むしろ/adv; かなり/adv
suddenly   | ADV   | adv | 突然/adv
merely     | ADV   | adv | 単に/adv

pretty     | ADV   | adv | かなり/adv
nearly     | ADV   | adv | ほとんど/adv; もう少しで/adv
instead    | ADV   | adv | 代わりに/adv
certainly  | ADV   | adv | 確かに/adv; もちろん/adv
directly   | ADV   | adv | 直接/adv
actually   | ADV   | adv | 実際に/adv
clearly    | ADV   | adv | はっきりと/adv
completely | ADV   | adv | 完全に/adv
entirely   | ADV   | adv | 完全に/adv
carefully  | ADV   | adv | 注意深く/adv
highly     | ADV   | adv | 非常に/adv
obviously  | ADV   | adv | 明らかに/adv
recently   | ADV   | adv | 最近/adv
hardly     | ADV   | adv | ほとんど/adv
easily     | ADV   | adv | 簡単に/adv
rapidly    | ADV   | adv | 急速に/adv
exactly    | ADV   | adv | ちょうど/adv; 正確に/adv
wind       | N     | noun | 風/n
clothes    | N     | noun.plural | 服/n; 衣服/n
hotel      | N     | noun | ホテル/n
fool       | N     | noun | 馬鹿/n
hair       | N     | noun.mass | 髪/n; 髪の毛/n
store      | N     | noun | 店/n
shelter    | N     | noun | 避難所/n
role       | N     | noun | 役割/n
employee   | N     | noun | 従業員/n
lip        | N     | noun | 唇/n
benefit    | N     | noun | 利益/n
memory     | N     | noun | 記憶/n; 思い出/n
song       | N     | noun | 歌/n
research   | N     | noun.mass | 研究/n
text       | N     | noun | 文章/n; 本文/n
team       | N     | noun | チーム/n
service    | N     | noun | サービス/n
son        | N     | noun | 息子/n
daughter   | N     | noun | 娘/n
ball       | N     | noun | ボール/n; 玉/n
crowd      | N     | noun | 群衆/n
manager    | N     | noun | 部長/n; 経営者/n
knowledge  | N     | noun.mass | 知識/n
noise      | N     | noun | 騒音/n; 音/n
glass      | N     | noun | ガラス/n; コップ/n
machine    | N     | noun | 機械/n
forest     | N     | noun | 森/n
worker     | N     | noun | 労働者/n
date       | N     | noun | 日付/n
guy        | N     | noun | 男/n; やつ/n
hill       | N     | noun | 丘/n
stone      | N     | noun | 石/n
trip       | N     | noun | 旅行/n
truth      | N     | noun | 真実/n; 本当のこと/n
writer     | N     | noun | 作家/n
sunday     | N     | noun | 日曜日/n
monday     | N     | noun | 月曜日/n
tuesday    | N     | noun | 火曜日/n
wednesday  | N     | noun | 水曜日/n
thursday   | N     | noun | 木曜日/n
friday     | N     | noun | 金曜日/n
saturday   | N     | noun | 土曜日/n
communism  | N     | noun.mass | 共産主義/n
survive    | VI01  | verb | 生き残る/v5r
marry      | VT01  | verb | 結婚する/vs-i
hate       | VT01  | verb | 嫌う/v5u; 憎む/v5m
select     | VT01  | verb | 選ぶ/v5b
replace    | VT01  | verb | 取り替える/v1
recommend  | VT01  | verb | 勧める/v1
collect    | VT01  | verb | 集める/v1
publish    | VT01  | verb | 出版する/vs-i
introduce  | VT01  | verb | 紹介する/vs-i
escape     | VI01  | verb | 逃げる/v1
deliver    | VT01  | verb | 届ける/v1; 配達する/vs-i
inform     | VT01  | verb | 知らせる/v1
protect    | VT01  | verb | 守る/v5r
surprise   | VT01  | verb | 驚かせる/v1
intend     | VT01  | verb | つもりである/exp
hide       | VT01  | verb | 隠す/v5s
prefer     | VT01  | verb | 好む/v5m
solve      | VT01  | verb | 解決する/vs-i; 解く/v5k
earn       | VT01  | verb | 稼ぐ/v5g
jump       | VI01  | verb | 跳ぶ/v5b
heavy      | ADJ   | adj | 重い/adj-i
recent     | ADJ   | adj | 最近の/adj-pn
quick      | ADJ   | adj | 速い/adj-i; 素早い/adj-i
soft       | ADJ   | adj | 柔らかい/adj-i
serious    | ADJ   | adj | 深刻/adj-na; 真剣/adj-na
natural    | ADJ   | adj | 自然/adj-na
foreign    | ADJ   | adj | 外国の/adj-pn
main       | ADJ   | adj | 主な/adj-pn
ordinary   | ADJ   | adj | 普通の/adj-pn
successful | ADJ   | adj | 成功した/adj-pn

apart      | ADV   | adv | 離れて/adv; ばらばらに/adv
otherwise  | ADV   | adv | さもなければ/adv; 別の方法で/adv
twice      | ADV   | adv | 二度/adv; 二倍/adv
hence      | ADV   | adv | したがって/adv
fully      | ADV   | adv | 十分に/adv; 完全に/adv
naturally  | ADV   | adv | 自然に/adv; 当然/adv
sufficiently | ADV | adv | 十分に/adv
extreme    | ADJ   | adj | 極端/adj-na
fair       | ADJ   | adj | 公平/adj-na; 公正/adj-na
huge       | ADJ   | adj | 巨大/adj-na; 莫大/adj-na
mad        | ADJ   | adj | 怒った/adj-pn; 狂った/adj-pn
interested | ADJ   | adj | 興味がある/exp
moon       | N     | noun | 月/n
vision     | N     | noun | 視覚/n; 展望/n
stuff      | N     | noun.mass | 物/n; もの/n
communist  | N     | noun | 共産主義者/n
kiss       | VT01  | verb | キスする/vs-i
breathe    | VI01  | verb | 呼吸する/vs-i; 息をする/vs-i
swear      | VI01  | verb | 誓う/v5u
elect      | VT01  | verb | 選ぶ/v5b; 選出する/vs-i
confirm    | VT01  | verb | 確認する/vs-i
react      | VI01  | verb | 反応する/vs-i
complain   | VI01  | verb | 不平を言う/v5u
furnish    | VT01  | verb | 供給する/vs-i; 備え付ける/v1
yield      | VT01  | verb | 生む/v5m; 譲る/v5r
strip      | VT01  | verb | はぐ/v5g; 脱がせる/v1

# Function words of the common-word list
whatever   | PRN   | S | 何でも/pn
whoever    | PRN   | S | 誰でも/pn
whichever  | PRN   | S | どちらでも/pn
wherever   | CONJ  |  | どこでも/pn
whenever   | CONJ  |  | いつでも/adv
whereas    | CONJ  |  | 一方/conj
whilst     | CONJ  |  | 間に/exp
beyond     | PREP  | beyond | の向こうに/exp; を越えて/exp
besides    | PREP  | besides | のほかに/exp
besides    | ADV   | adv | そのうえ/adv
despite    | PREP  | despite | にもかかわらず/exp
except     | PREP  | except | を除いて/exp
via        | PREP  | via | を経由して/exp
throughout | PREP  | throughout | の至る所で/exp; の間ずっと/exp
thus       | ADV   | adv | このように/adv; したがって/adv
moreover   | ADV   | adv | さらに/adv
furthermore | ADV  | adv | さらに/adv
nevertheless | ADV | adv | それにもかかわらず/adv
nonetheless | ADV  | adv | それにもかかわらず/adv
meanwhile  | ADV   | adv | その間に/adv
indeed     | ADV   | adv | 本当に/adv; 実に/adv
least      | ADV   | adv | 最も少なく/adv
anywhere   | ADV   | adv | どこでも/adv
everywhere | ADV   | adv | どこでも/adv; 至る所に/adv
nowhere    | ADV   | adv | どこにも/adv
anyway     | ADV   | adv | とにかく/adv
anyhow     | ADV   | adv | とにかく/adv
somewhere  | ADV   | adv | どこかに/adv
sometime   | ADV   | adv | いつか/adv
somehow    | ADV   | adv | なんとか/adv
hereby     | ADV   | adv | これにより/adv
thereby    | ADV   | adv | それによって/adv
whereby    | ADV   | adv | それによって/adv
wherein    | ADV   | adv | その中に/adv
therein    | ADV   | adv | その中に/adv
thanks     | INTERJ |  | ありがとう/int
tonight    | N     | noun | 今夜/n

# Mass nouns (no plural) and plural nouns
air        | N     | noun.mass | 空気/n
luggage    | N     | noun.mass | 荷物/n
baggage    | N     | noun.mass | 荷物/n
equipment  | N     | noun.mass | 設備/n; 装置/n
traffic    | N     | noun.mass | 交通/n
sugar      | N     | noun.mass | 砂糖/n
salt       | N     | noun.mass | 塩/n
meat       | N     | noun.mass | 肉/n
butter     | N     | noun.mass | バター/n
wine       | N     | noun.mass | ワイン/n
beer       | N     | noun.mass | ビール/n
juice      | N     | noun.mass | ジュース/n
oil        | N     | noun.mass | 油/n; 石油/n
gold       | N     | noun.mass | 金/n
silver     | N     | noun.mass | 銀/n
sand       | N     | noun.mass | 砂/n
fun        | N     | noun.mass | 楽しみ/n
luck       | N     | noun.mass | 運/n
health     | N     | noun.mass | 健康/n
love       | N     | noun.mass | 愛/n
peace      | N     | noun.mass | 平和/n
happiness  | N     | noun.mass | 幸福/n; 幸せ/n
evidence   | N     | noun.mass | 証拠/n
progress   | N     | noun.mass | 進歩/n
housework  | N     | noun.mass | 家事/n
garbage    | N     | noun.mass | ごみ/n
rubbish    | N     | noun.mass | ごみ/n
cash       | N     | noun.mass | 現金/n
jewelry    | N     | noun.mass | 宝石/n
clothing   | N     | noun.mass | 衣類/n
scissors   | N     | noun.plural | はさみ/n
trousers   | N     | noun.plural | ズボン/n
pants      | N     | noun.plural | ズボン/n
cattle     | N     | noun.plural | 牛/n
goods      | N     | noun.plural | 商品/n

# Titles and abbreviations after whose period the sentence goes on
mr.        | N     | noun | 氏/n
mrs.       | N     | noun | 夫人/n
ms.        | N     | noun | さん/n
dr.        | N     | noun | 博士/n
e.g.       | ADV   | adv | 例えば/adv
i.e.       | ADV   | adv | すなわち/adv
cf.        | N     | noun | 参照/n
her        | PRN   | S | 彼女の/adj-pn

@cannot-end mr. mrs. ms. dr. e.g. i.e. cf.

# Grammar function words (noun-phrase grammar): the possessive "'s" after a noun phrase ("the
# boy's dog"), which the grammar joins to the noun after it with the particle "no".
's         | APOSTRO |  | の/exp
