# Names of companies, products, places and persons with their Japanese readings, in the layout of
# core.lex. A name here is an entry of its own spelling beside the lower-case word ("Apple" beside
# "apple"); where the sentence reads the word as a name (inside it after "at", "for", "with", "by"
# or "from", after a title, before "said"), the name's reading is the one taken. A name that edict
# or WordNet knows too takes this file's reading instead of theirs.
#   name               a person          name.place         a town, region or country
#   name.organization  a company, body   name.product       a product, program or language
# "=/n" keeps the name as written in English: programming languages and developer tools are
# written so in Japanese text ("Python で書く").

# Companies.
Apple       | N | name.organization | アップル/n
Google      | N | name.organization | グーグル/n
Microsoft   | N | name.organization | マイクロソフト/n
Amazon      | N | name.organization | アマゾン/n
Sony        | N | name.organization | ソニー/n
Toyota      | N | name.organization | トヨタ/n
Honda       | N | name.organization | ホンダ/n
Nissan      | N | name.organization | 日産/n
Panasonic   | N | name.organization | パナソニック/n
Samsung     | N | name.organization | サムスン/n
Intel       | N | name.organization | インテル/n
Oracle      | N | name.organization | オラクル/n
Tesla       | N | name.organization | テスラ/n
Netflix     | N | name.organization | ネットフリックス/n
Facebook    | N | name.organization | フェイスブック/n
Twitter     | N | name.organization | ツイッター/n
Nintendo    | N | name.organization | 任天堂/n
Toshiba     | N | name.organization | 東芝/n
Hitachi     | N | name.organization | 日立/n
Canon       | N | name.organization | キヤノン/n
Nikon       | N | name.organization | ニコン/n
Boeing      | N | name.organization | ボーイング/n
Airbus      | N | name.organization | エアバス/n
Nike        | N | name.organization | ナイキ/n
Adidas      | N | name.organization | アディダス/n
Starbucks   | N | name.organization | スターバックス/n
Walmart     | N | name.organization | ウォルマート/n
Adobe       | N | name.organization | アドビ/n
Cisco       | N | name.organization | シスコ/n
Dell        | N | name.organization | デル/n
Siemens     | N | name.organization | シーメンス/n
Volkswagen  | N | name.organization | フォルクスワーゲン/n
Uber        | N | name.organization | ウーバー/n
Spotify     | N | name.organization | スポティファイ/n
Yahoo       | N | name.organization | ヤフー/n
Rakuten     | N | name.organization | 楽天/n
Uniqlo      | N | name.organization | ユニクロ/n
Mozilla     | N | name.organization | モジラ/n
Ford        | N | name.organization | フォード/n
Nokia       | N | name.organization | ノキア/n
Philips     | N | name.organization | フィリップス/n
Reuters     | N | name.organization | ロイター/n

# Products and programs.
Windows     | N | name.product | ウィンドウズ/n
Android     | N | name.product | アンドロイド/n
Excel       | N | name.product | エクセル/n
PowerPoint  | N | name.product | パワーポイント/n
Chrome      | N | name.product | クローム/n
Firefox     | N | name.product | ファイアフォックス/n
Slack       | N | name.product | スラック/n
Zoom        | N | name.product | ズーム/n
Gmail       | N | name.product | =/n
Linux       | N | name.product | =/n
Ubuntu      | N | name.product | =/n
Debian      | N | name.product | =/n
Python      | N | name.product | =/n
Rust        | N | name.product | =/n
Java        | N | name.product | =/n
JavaScript  | N | name.product | =/n
TypeScript  | N | name.product | =/n
Kotlin      | N | name.product | =/n
GitHub      | N | name.product | =/n
GitLab      | N | name.product | =/n
Docker      | N | name.product | =/n
Kubernetes  | N | name.product | =/n
PostgreSQL  | N | name.product | =/n
MySQL       | N | name.product | =/n
Node        | N | name.product | =/n

# Places.
Tokyo       | N | name.place | 東京/n
Osaka       | N | name.place | 大阪/n
Yokohama    | N | name.place | 横浜/n
Nagoya      | N | name.place | 名古屋/n
Sapporo     | N | name.place | 札幌/n
Fukuoka     | N | name.place | 福岡/n
Okinawa     | N | name.place | 沖縄/n
Hokkaido    | N | name.place | 北海道/n
London      | N | name.place | ロンドン/n
Paris       | N | name.place | パリ/n
Berlin      | N | name.place | ベルリン/n
Madrid      | N | name.place | マドリード/n
Rome        | N | name.place | ローマ/n
Vienna      | N | name.place | ウィーン/n
Amsterdam   | N | name.place | アムステルダム/n
Dublin      | N | name.place | ダブリン/n
Sydney      | N | name.place | シドニー/n
Toronto     | N | name.place | トロント/n
Vancouver   | N | name.place | バンクーバー/n
Chicago     | N | name.place | シカゴ/n
Boston      | N | name.place | ボストン/n
Seattle     | N | name.place | シアトル/n
Seoul       | N | name.place | ソウル/n
Beijing     | N | name.place | 北京/n
Shanghai    | N | name.place | 上海/n
Singapore   | N | name.place | シンガポール/n
Bangkok     | N | name.place | バンコク/n
California  | N | name.place | カリフォルニア/n
Texas       | N | name.place | テキサス/n
Florida     | N | name.place | フロリダ/n
Europe      | N | name.place | ヨーロッパ/n
Asia        | N | name.place | アジア/n
Africa      | N | name.place | アフリカ/n
Germany     | N | name.place | ドイツ/n
France      | N | name.place | フランス/n
Italy       | N | name.place | イタリア/n
Spain       | N | name.place | スペイン/n
Canada      | N | name.place | カナダ/n
Australia   | N | name.place | オーストラリア/n
Brazil      | N | name.place | ブラジル/n
India       | N | name.place | インド/n
Korea       | N | name.place | 韓国/n
Turkey      | N | name.place | トルコ/n
Chile       | N | name.place | チリ/n
Jordan      | N | name.place | ヨルダン/n

# Persons.
John        | N | name | ジョン/n
Mary        | N | name | メアリー/n
James       | N | name | ジェームズ/n
Emma        | N | name | エマ/n
David       | N | name | デビッド/n
Sarah       | N | name | サラ/n
Michael     | N | name | マイケル/n
Anna        | N | name | アンナ/n
Peter       | N | name | ピーター/n
Lisa        | N | name | リサ/n
Tom         | N | name | トム/n
Kate        | N | name | ケイト/n
Bill        | N | name | ビル/n
Mark        | N | name | マーク/n
Rose        | N | name | ローズ/n
Grace       | N | name | グレース/n
Smith       | N | name | スミス/n
Brown       | N | name | ブラウン/n
Green       | N | name | グリーン/n
White       | N | name | ホワイト/n
Black       | N | name | ブラック/n
Baker       | N | name | ベーカー/n
Cook        | N | name | クック/n
Miller      | N | name | ミラー/n
Taylor      | N | name | テイラー/n
Johnson     | N | name | ジョンソン/n
Wilson      | N | name | ウィルソン/n
Tanaka      | N | name | 田中/n
Suzuki      | N | name | 鈴木/n
Sato        | N | name | 佐藤/n
Yamada      | N | name | 山田/n
Watanabe    | N | name | 渡辺/n

# Endings of a firm's name: the firm is a company, 社 after its name ("Mercury Ltd." マーキュリー社).
Inc.        | N | name.organization | 社/n
Ltd.        | N | name.organization | 社/n
Corp.       | N | name.organization | 社/n
Inc         | N | name.organization | 社/n
Ltd         | N | name.organization | 社/n
Corp        | N | name.organization | 社/n
