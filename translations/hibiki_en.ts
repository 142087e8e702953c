<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en">
<context>
    <name>Hibiki</name>
    <message>
        <source>以前のフォルダ %1 にあったファイルを移動しました。
設定: %2
カタログとキャッシュ: %3
PCM/PDX フォルダ: %4</source>
        <translation>Moved the files that were in the earlier folder %1.
Settings: %2
Catalog and caches: %3
PCM/PDX folders: %4</translation>
    </message>
    <message>
        <source>移動できなかったもの (元の場所に残っています):</source>
        <translation>Not moved (still in their old place):</translation>
    </message>
    <message>
        <source>Quadruple D Archiveの扱えるデータではありません</source>
        <translation>Not data that a Quadruple D Archive can hold</translation>
    </message>
    <message>
        <source>Quadruple D Archiveのデータが壊れています (%1)</source>
        <translation>The Quadruple D Archive data is damaged (%1)</translation>
    </message>
    <message>
        <source>アーカイブ内には指定されたID &apos;%1&apos; を持つデータが見つかりません</source>
        <translation>The archive holds no data with the ID &apos;%1&apos;</translation>
    </message>
    <message>
        <source>ファイルを開けません: %1</source>
        <translation>Cannot open the file: %1</translation>
    </message>
    <message>
        <source>古いバージョン用のHibiki.iniを「%1」として残しました。
環境設定が初期化されています。
再設定してください。</source>
        <translation>Hibiki.ini of an older version was kept as &quot;%1&quot;.
The settings are back to their defaults.
Please set them again.</translation>
    </message>
    <message>
        <source>Hibiki.iniの形式が違うため（ID行が正しくありません）、「%1」として残しました。
環境設定が初期化されています。
再設定してください。</source>
        <translation>Hibiki.ini has another format (its ID line is wrong) and was kept as &quot;%1&quot;.
The settings are back to their defaults.
Please set them again.</translation>
    </message>
    <message>
        <source>Hibiki.iniを読めなかったため、「%1」として残しました。
環境設定が初期化されています。
再設定してください。</source>
        <translation>Hibiki.ini could not be read and was kept as &quot;%1&quot;.
The settings are back to their defaults.
Please set them again.</translation>
    </message>
    <message>
        <source>読めないHibiki.iniを別名で残せませんでした（%1）。
ファイルはそのまま残し、今回は環境設定を保存しません。
環境設定が初期化されています。</source>
        <translation>The unreadable Hibiki.ini could not be kept under another name (%1).
The file stays as it is, and the settings are not saved in this run.
The settings are back to their defaults.</translation>
    </message>
    <message>
        <source>Hibiki.iniは別のバージョンか別の形式のファイルです。ファイルはそのまま残し、既定の設定を使います。</source>
        <translation>Hibiki.ini is of another version or format. The file stays as it is; the default settings are used.</translation>
    </message>
    <message>
        <source>環境設定を保存できませんでした。
%1
変更した設定は次回の起動では使われません。</source>
        <translation>The settings could not be saved.
%1
The changed settings will not be used at the next start.</translation>
    </message>
    <message>
        <source>未定義エラー</source>
        <translation>Undefined error</translation>
    </message>
    <message>
        <source>実ファイル転送に失敗しました。</source>
        <translation>The file transfer failed.</translation>
    </message>
    <message>
        <source>検索ウィンドウを初期化しています…</source>
        <translation>Preparing the search window…</translation>
    </message>
    <message>
        <source>検索を開始しました。</source>
        <translation>Search started.</translation>
    </message>
    <message>
        <source>Soundlakeに接続できませんでした。</source>
        <translation>Could not connect to Soundlake.</translation>
    </message>
    <message>
        <source>検索リストの読み込みに失敗しました。</source>
        <translation>Could not read the search list.</translation>
    </message>
    <message>
        <source>検索が終了しました。</source>
        <translation>Search finished.</translation>
    </message>
    <message>
        <source>検索を中止しました。</source>
        <translation>Search stopped.</translation>
    </message>
    <message>
        <source>検索しています… </source>
        <translation>Searching… </translation>
    </message>
    <message>
        <source>検索リストを作成しています… </source>
        <translation>Making the search list… </translation>
    </message>
    <message>
        <source>検索リストを保存しています… </source>
        <translation>Saving the search list… </translation>
    </message>
    <message>
        <source>検索リストを読み込んでいます… </source>
        <translation>Reading the search list… </translation>
    </message>
    <message>
        <source>ネットワーク</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>ファイルをダウンロードしています…</source>
        <translation>Downloading the file...</translation>
    </message>
    <message>
        <source>ダウンロード失敗</source>
        <translation>Download failed</translation>
    </message>
    <message>
        <source>Soundlakeのアドレスが設定されていません。
Hibiki.ini の [SystemConfig] SoundlakeServiceURL にサービスのアドレスを書いてください。</source>
        <translation>No Soundlake address is set.
Write the service&apos;s address in Hibiki.ini, [SystemConfig] SoundlakeServiceURL.</translation>
    </message>
    <message>
        <source>ネットワーク基本設定ファイルのダウンロードに失敗しました。</source>
        <translation>Could not download the network configuration file.</translation>
    </message>
    <message>
        <source>ネットワークカタログファイルのダウンロードに失敗しました。</source>
        <translation>Could not download the network catalog file.</translation>
    </message>
    <message>
        <source>ネットワークキャッシュが更新されました。
ダウンロードが完了するには数分かかる場合があります。
しばらくお待ち下さい。</source>
        <translation>The network cache was updated.
The download may take a few minutes to finish.
Please wait a moment.</translation>
    </message>
    <message>
        <source>解凍に失敗しました。Result:</source>
        <translation>Unpacking failed. Result:</translation>
    </message>
    <message>
        <source>不適切なDriverModeエラー</source>
        <translation>Invalid DriverMode error</translation>
    </message>
    <message>
        <source>ネットワーク環境ファイルをダウンロードしています…</source>
        <translation>Downloading the network configuration file...</translation>
    </message>
    <message>
        <source>ネットワークインデックスをダウンロードしています…</source>
        <translation>Downloading the network index...</translation>
    </message>
    <message>
        <source>ネットワークカタログをダウンロードしています…</source>
        <translation>Downloading the network catalog...</translation>
    </message>
    <message>
        <source>ネットワークPCMファイルリストをダウンロードしています…</source>
        <translation>Downloading the network PCM file list...</translation>
    </message>
    <message>
        <source>ネットワークカタログデータヘッダが異常です。</source>
        <translation>The network catalog data header is damaged.</translation>
    </message>
    <message>
        <source>ホームページを表示</source>
        <translation>Open the home page</translation>
    </message>
    <message>
        <source>設定画面に戻りますか？</source>
        <translation>Go back to the settings?</translation>
    </message>
    <message>
        <source>%1チャネルがMSBシリーズの出力フォーマットになっています。</source>
        <translation>The %1 channel has an MSB-series output format.</translation>
    </message>
    <message>
        <source>仕様がよくわからないので対応していません。すいません…。</source>
        <translation>Its layout is not well known, so it is not supported. Sorry…</translation>
    </message>
    <message>
        <source>%1チャネルが未サポートの出力フォーマットになっています。</source>
        <translation>The %1 channel has an unsupported output format.</translation>
    </message>
    <message>
        <source>レイテンシバッファ %1samples.</source>
        <translation>Latency buffer %1 samples.</translation>
    </message>
    <message>
        <source>警告！レイテンシがドライバ推奨値未満に設定されています。</source>
        <translation>Warning! The latency is set below the driver&apos;s recommended value.</translation>
    </message>
    <message>
        <source>重すぎて応答無しになって再起動を余儀なくされるかもしれません。</source>
        <translation>The load may stop the program from responding and force a restart.</translation>
    </message>
    <message>
        <source>左右の出力チャネルが割り当てられていません。</source>
        <translation>The left and right output channels are not assigned.</translation>
    </message>
    <message>
        <source>設定画面に戻ります。</source>
        <translation>Going back to the settings.</translation>
    </message>
    <message>
        <source>左右チャネルの出力フォーマットが別々になっています。</source>
        <translation>The left and right channels have different output formats.</translation>
    </message>
    <message>
        <source>対応できなくもないのですが余り意味が無さそうなので非対応です。</source>
        <translation>That could be done, but it seems of little use, so it is not supported.</translation>
    </message>
    <message>
        <source>左</source>
        <translation>left</translation>
    </message>
    <message>
        <source>右</source>
        <translation>right</translation>
    </message>
    <message>
        <source>一番左でドライバ推奨値を使います</source>
        <translation>Leftmost: the driver&apos;s recommended value</translation>
    </message>
    <message>
        <source>情報をクリップボードにコピー</source>
        <translation>Copy the information to the clipboard</translation>
    </message>
    <message>
        <source>JACKコントロールパネルを開く</source>
        <translation>Open the JACK control panel</translation>
    </message>
    <message>
        <source>ラベンダー</source>
        <translation>Lavender</translation>
    </message>
    <message>
        <source>水色</source>
        <translation>Light blue</translation>
    </message>
    <message>
        <source>抹茶</source>
        <translation>Matcha</translation>
    </message>
    <message>
        <source>ユーカリ</source>
        <translation>Eucalyptus</translation>
    </message>
    <message>
        <source>ひすい</source>
        <translation>Jade</translation>
    </message>
    <message>
        <source>すいせん</source>
        <translation>Daffodil</translation>
    </message>
    <message>
        <source>サンゴ</source>
        <translation>Coral</translation>
    </message>
    <message>
        <source>チューリップ</source>
        <translation>Tulip</translation>
    </message>
    <message>
        <source>ライラック</source>
        <translation>Lilac</translation>
    </message>
    <message>
        <source>すみれ</source>
        <translation>Violet</translation>
    </message>
    <message>
        <source>たそがれ</source>
        <translation>Dusk</translation>
    </message>
    <message>
        <source>そら</source>
        <translation>Sky</translation>
    </message>
    <message>
        <source>ミント</source>
        <translation>Mint</translation>
    </message>
    <message>
        <source>オリーブ</source>
        <translation>Olive</translation>
    </message>
    <message>
        <source>レモン</source>
        <translation>Lemon</translation>
    </message>
    <message>
        <source>オーロラピンク</source>
        <translation>Aurora pink</translation>
    </message>
    <message>
        <source>ももいろ</source>
        <translation>Peach</translation>
    </message>
    <message>
        <source>ぶどう</source>
        <translation>Grape</translation>
    </message>
    <message>
        <source>バイオレット</source>
        <translation>Purple violet</translation>
    </message>
    <message>
        <source>あお</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>あおみどり</source>
        <translation>Teal</translation>
    </message>
    <message>
        <source>みどり</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>わさび</source>
        <translation>Wasabi</translation>
    </message>
    <message>
        <source>きいろ</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>オレンジ</source>
        <translation>Orange</translation>
    </message>
    <message>
        <source>にんじん</source>
        <translation>Carrot</translation>
    </message>
    <message>
        <source>あか</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>むらさき</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>あおむらさき</source>
        <translation>Blue violet</translation>
    </message>
    <message>
        <source>あい色</source>
        <translation>Indigo</translation>
    </message>
    <message>
        <source>ふかみどり</source>
        <translation>Deep green</translation>
    </message>
    <message>
        <source>くさ色</source>
        <translation>Grass</translation>
    </message>
    <message>
        <source>そらまめ</source>
        <translation>Broad bean</translation>
    </message>
    <message>
        <source>なのはな</source>
        <translation>Rapeseed</translation>
    </message>
    <message>
        <source>あんず</source>
        <translation>Apricot</translation>
    </message>
    <message>
        <source>しゅ色</source>
        <translation>Vermilion</translation>
    </message>
    <message>
        <source>こげちゃ</source>
        <translation>Dark brown</translation>
    </message>
    <message>
        <source>コーヒー</source>
        <translation>Coffee</translation>
    </message>
    <message>
        <source>カプチーノ</source>
        <translation>Cappuccino</translation>
    </message>
    <message>
        <source>ミルクティ</source>
        <translation>Milk tea</translation>
    </message>
    <message>
        <source>はだ色</source>
        <translation>Skin</translation>
    </message>
    <message>
        <source>ピーナッツ</source>
        <translation>Peanut</translation>
    </message>
    <message>
        <source>キャラメル</source>
        <translation>Caramel</translation>
    </message>
    <message>
        <source>れんが色</source>
        <translation>Brick</translation>
    </message>
    <message>
        <source>べに</source>
        <translation>Crimson</translation>
    </message>
    <message>
        <source>まっ白</source>
        <translation>White</translation>
    </message>
    <message>
        <source>くも色</source>
        <translation>Cloud</translation>
    </message>
    <message>
        <source>けむり色</source>
        <translation>Smoke</translation>
    </message>
    <message>
        <source>ねずみ色</source>
        <translation>Grey</translation>
    </message>
    <message>
        <source>すみ色</source>
        <translation>Charcoal</translation>
    </message>
    <message>
        <source>まっ黒</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>WEBカラー制限</source>
        <translation>Web colours only</translation>
    </message>
    <message>
        <source>数値入力</source>
        <translation>Enter a value</translation>
    </message>
    <message>
        <source>数値入力ウィンドウ</source>
        <translation>Colour value</translation>
    </message>
    <message>
        <source>色情報をBBGGRR形式で入力して下さい。</source>
        <translation>Enter the colour as BBGGRR.</translation>
    </message>
    <message>
        <source>適用 (&amp;A)</source>
        <translation>&amp;Apply</translation>
    </message>
    <message>
        <source>押したまま画面上をなぞると、ポインタの下の色を拾います。</source>
        <translation>Hold the button and move over the screen to pick the colour under the pointer.</translation>
    </message>
    <message>
        <source>Waylandでは他のウィンドウの画面を読み取れないため、画面から色を拾えません。</source>
        <translation>Wayland does not let a program read other windows, so colours cannot be picked from the screen.</translation>
    </message>
    <message>
        <source>フェードアウト</source>
        <translation>Fade out</translation>
    </message>
    <message>
        <source>フェードアウト後ストップ</source>
        <translation>Stop after fade-out</translation>
    </message>
    <message>
        <source>プレイ</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>ストップ</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>ポーズ</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>先頭に戻る</source>
        <translation>Back to the start</translation>
    </message>
    <message>
        <source>キーカスタマイズ</source>
        <translation>Customise keys</translation>
    </message>
    <message>
        <source>画面エフェクト停止</source>
        <translation>Stop the screen effects</translation>
    </message>
    <message>
        <source>タイトル表示</source>
        <translation>Show the title</translation>
    </message>
    <message>
        <source>コンパクトモード切替</source>
        <translation>Toggle compact mode</translation>
    </message>
    <message>
        <source>ヘルプを表示</source>
        <translation>Show help</translation>
    </message>
    <message>
        <source>ファイルメニューを開く</source>
        <translation>Open the file menu</translation>
    </message>
    <message>
        <source>ヴィジュアルメニューを開く</source>
        <translation>Open the visual menu</translation>
    </message>
    <message>
        <source>プレイモードメニューを開く</source>
        <translation>Open the play mode menu</translation>
    </message>
    <message>
        <source>ファイル出力ウィンドウを開く</source>
        <translation>Open the file output window</translation>
    </message>
    <message>
        <source>カタログファイル最適化ウィンドウを開く</source>
        <translation>Open the catalog optimisation window</translation>
    </message>
    <message>
        <source>メインメニューを開く</source>
        <translation>Open the main menu</translation>
    </message>
    <message>
        <source>周波数設定／出力デバイスメニューを開く</source>
        <translation>Open the rate / output device menu</translation>
    </message>
    <message>
        <source>スキンファイル再読込</source>
        <translation>Reload the skin file</translation>
    </message>
    <message>
        <source>スキンファイル選択</source>
        <translation>Choose a skin file</translation>
    </message>
    <message>
        <source>ファイルリストをプレイリスト(M3U8)に保存</source>
        <translation>Save the file list as a playlist (M3U8)</translation>
    </message>
    <message>
        <source>ボリュームUP</source>
        <translation>Volume up</translation>
    </message>
    <message>
        <source>ボリュームDOWN</source>
        <translation>Volume down</translation>
    </message>
    <message>
        <source>テンポUP</source>
        <translation>Tempo up</translation>
    </message>
    <message>
        <source>テンポDOWN</source>
        <translation>Tempo down</translation>
    </message>
    <message>
        <source>ループ回数増加</source>
        <translation>More loops</translation>
    </message>
    <message>
        <source>ループ回数減少</source>
        <translation>Fewer loops</translation>
    </message>
    <message>
        <source>F1キー(ヘルプを表示)</source>
        <translation>F1 key (show help)</translation>
    </message>
    <message>
        <source>F2キー(ポーズ)</source>
        <translation>F2 key (pause)</translation>
    </message>
    <message>
        <source>F3キー(ストップ)</source>
        <translation>F3 key (stop)</translation>
    </message>
    <message>
        <source>F4キー(演奏モード変更)</source>
        <translation>F4 key (change play mode)</translation>
    </message>
    <message>
        <source>F5キー(周波数変更)</source>
        <translation>F5 key (change rate)</translation>
    </message>
    <message>
        <source>F6キー(画面エフェクト停止)</source>
        <translation>F6 key (stop screen effects)</translation>
    </message>
    <message>
        <source>F7キー(画面エフェクト変更)</source>
        <translation>F7 key (change screen effects)</translation>
    </message>
    <message>
        <source>F8キー(WAVE出力)</source>
        <translation>F8 key (WAVE output)</translation>
    </message>
    <message>
        <source>F9キー(セットアップ)</source>
        <translation>F9 key (setup)</translation>
    </message>
    <message>
        <source>F10キー(総合メニュー)</source>
        <translation>F10 key (main menu)</translation>
    </message>
    <message>
        <source>F11キー(ネットワークメニュー)</source>
        <translation>F11 key (network menu)</translation>
    </message>
    <message>
        <source>F12キー(未定義)</source>
        <translation>F12 key (undefined)</translation>
    </message>
    <message>
        <source>カーソル位置の項目を実行</source>
        <translation>Open the item at the cursor</translation>
    </message>
    <message>
        <source>ディレクトリを一つ上がる</source>
        <translation>Go up one folder</translation>
    </message>
    <message>
        <source>終了</source>
        <translation>Quit</translation>
    </message>
    <message>
        <source>WAVE出力に送る</source>
        <translation>Send to WAVE output</translation>
    </message>
    <message>
        <source>WAVE出力に送り次へ移動</source>
        <translation>Send to WAVE output and move to the next</translation>
    </message>
    <message>
        <source>カーソル以下全てをWAVE出力に送る</source>
        <translation>Send everything from the cursor down to WAVE output</translation>
    </message>
    <message>
        <source>次の曲を再生</source>
        <translation>Play the next song</translation>
    </message>
    <message>
        <source>前の曲を再生</source>
        <translation>Play the previous song</translation>
    </message>
    <message>
        <source>プレイモードに従って再生</source>
        <translation>Play by the play mode</translation>
    </message>
    <message>
        <source>ファイルリストを上ページ移動</source>
        <translation>File list: page up</translation>
    </message>
    <message>
        <source>ファイルリストを下ページ移動</source>
        <translation>File list: page down</translation>
    </message>
    <message>
        <source>ファイルリストの一番最初に移動</source>
        <translation>File list: go to the first row</translation>
    </message>
    <message>
        <source>ファイルリストの一番最後に移動</source>
        <translation>File list: go to the last row</translation>
    </message>
    <message>
        <source>標準パスに移動</source>
        <translation>Go to the default folder</translation>
    </message>
    <message>
        <source>ファイル名を指定して再生/移動</source>
        <translation>Play / go to a file name</translation>
    </message>
    <message>
        <source>クリップボードから再生/移動</source>
        <translation>Play / go to the clipboard&apos;s path</translation>
    </message>
    <message>
        <source>ミュートメニュー表示</source>
        <translation>Show the mute menu</translation>
    </message>
    <message>
        <source>全チャネルミュート反転</source>
        <translation>Invert the mute of every channel</translation>
    </message>
    <message>
        <source>全チャネルミュート有効</source>
        <translation>Mute every channel</translation>
    </message>
    <message>
        <source>全チャネルミュート無効</source>
        <translation>Unmute every channel</translation>
    </message>
    <message>
        <source>クリップボードに再生中のファイル名をコピー</source>
        <translation>Copy the playing file&apos;s name</translation>
    </message>
    <message>
        <source>クリップボードに再生中のファイル名＋タイトルをコピー</source>
        <translation>Copy the playing file&apos;s name + title</translation>
    </message>
    <message>
        <source>クリップボードに再生中のタイトルをコピー</source>
        <translation>Copy the playing song&apos;s title</translation>
    </message>
    <message>
        <source>クリップボードに再生中のURLをコピー</source>
        <translation>Copy the playing song&apos;s URL</translation>
    </message>
    <message>
        <source>クリップボードに再生中のURL＋タイトルをコピー</source>
        <translation>Copy the playing song&apos;s URL + title</translation>
    </message>
    <message>
        <source>クリップボードにHTML形式で再生中のURLをコピー</source>
        <translation>Copy the playing song&apos;s URL as HTML</translation>
    </message>
    <message>
        <source>クリップボードにHTML形式で再生中のURL＋タイトルをコピー</source>
        <translation>Copy the playing song&apos;s URL + title as HTML</translation>
    </message>
    <message>
        <source>クリップボードにHTML形式で再生中のタイトルをコピー</source>
        <translation>Copy the playing song&apos;s title as HTML</translation>
    </message>
    <message>
        <source>クリップボードにカーソル位置のファイル名をコピー</source>
        <translation>Copy the cursor row&apos;s file name</translation>
    </message>
    <message>
        <source>クリップボードにカーソル位置のファイル名＋タイトルをコピー</source>
        <translation>Copy the cursor row&apos;s file name + title</translation>
    </message>
    <message>
        <source>クリップボードにカーソル位置のタイトルをコピー</source>
        <translation>Copy the cursor row&apos;s title</translation>
    </message>
    <message>
        <source>クリップボードにカーソル位置のURLをコピー</source>
        <translation>Copy the cursor row&apos;s URL</translation>
    </message>
    <message>
        <source>クリップボードにカーソル位置のURL＋タイトルをコピー</source>
        <translation>Copy the cursor row&apos;s URL + title</translation>
    </message>
    <message>
        <source>クリップボードにHTML形式でカーソル位置のURLをコピー</source>
        <translation>Copy the cursor row&apos;s URL as HTML</translation>
    </message>
    <message>
        <source>クリップボードにHTML形式でカーソル位置のURL＋タイトルをコピー</source>
        <translation>Copy the cursor row&apos;s URL + title as HTML</translation>
    </message>
    <message>
        <source>クリップボードにHTML形式でカーソル位置のタイトルをコピー</source>
        <translation>Copy the cursor row&apos;s title as HTML</translation>
    </message>
    <message>
        <source>出力周波数を数値設定する。</source>
        <translation>Enter the output rate.</translation>
    </message>
    <message>
        <source>出力周波数を22050Hzに設定する。</source>
        <translation>Set the output rate to 22050 Hz.</translation>
    </message>
    <message>
        <source>出力周波数を44100Hzに設定する。</source>
        <translation>Set the output rate to 44100 Hz.</translation>
    </message>
    <message>
        <source>出力周波数を48000Hzに設定する。</source>
        <translation>Set the output rate to 48000 Hz.</translation>
    </message>
    <message>
        <source>出力周波数を96000Hzに設定する。</source>
        <translation>Set the output rate to 96000 Hz.</translation>
    </message>
    <message>
        <source>出力周波数を192000Hzに設定する。</source>
        <translation>Set the output rate to 192000 Hz.</translation>
    </message>
    <message>
        <source>Enhancerプラグインを有効にする。</source>
        <translation>Turn the Enhancer plug-in on.</translation>
    </message>
    <message>
        <source>Enhancerプラグインを無効にする。</source>
        <translation>Turn the Enhancer plug-in off.</translation>
    </message>
    <message>
        <source>Enhancerプラグインの設定を初期化する。</source>
        <translation>Reset the Enhancer plug-in&apos;s settings.</translation>
    </message>
    <message>
        <source>Kagura.so 私作MXDRVドライバを使う。</source>
        <translation>Use Kagura.so, our own MXDRV driver.</translation>
    </message>
    <message>
        <source>mxdrv.so Tsubaki様作MXDRVドライバを使う。</source>
        <translation>Use mxdrv.so, the MXDRV driver after Tsubaki&apos;s.</translation>
    </message>
    <message>
        <source>MXDRV設定ウィンドウを開く</source>
        <translation>Open the MXDRV settings window</translation>
    </message>
    <message>
        <source>出力デバイスを無出力に割り当てる。</source>
        <translation>Use no output device.</translation>
    </message>
    <message>
        <source>出力デバイスをWaveOutに割り当てる。</source>
        <translation>Use WaveOut as the output device.</translation>
    </message>
    <message>
        <source>出力デバイスをPortAudioに割り当てる。</source>
        <translation>Use PortAudio as the output device.</translation>
    </message>
    <message>
        <source>出力デバイスをJACK（旧方式）に割り当てる。</source>
        <translation>Use JACK (old way) as the output device.</translation>
    </message>
    <message>
        <source>出力デバイスをJACKに割り当てる。</source>
        <translation>Use JACK as the output device.</translation>
    </message>
    <message>
        <source>出力デバイスJACKを設定する。</source>
        <translation>Set up the JACK output device.</translation>
    </message>
    <message>
        <source>周波数変換アルゴリズムを最近傍補完にする。</source>
        <translation>Rate conversion: nearest neighbour.</translation>
    </message>
    <message>
        <source>周波数変換アルゴリズムを線形補完にする。</source>
        <translation>Rate conversion: linear interpolation.</translation>
    </message>
    <message>
        <source>周波数変換アルゴリズムをスプライン補完にする。</source>
        <translation>Rate conversion: spline interpolation.</translation>
    </message>
    <message>
        <source>Setup-&gt;全般セットアップ</source>
        <translation>Setup-&gt;General setup</translation>
    </message>
    <message>
        <source>Setup-&gt;エンハンサープラグイン設定</source>
        <translation>Setup-&gt;Enhancer plug-in settings</translation>
    </message>
    <message>
        <source>Setup-&gt;ネットワーク設定</source>
        <translation>Setup-&gt;Network settings</translation>
    </message>
    <message>
        <source>Setup-&gt;ヴィジュアルエフェクト設定</source>
        <translation>Setup-&gt;Visual effect settings</translation>
    </message>
    <message>
        <source>SetupCompact-&gt;ファイルリストを表示する</source>
        <translation>SetupCompact-&gt;Show the file list</translation>
    </message>
    <message>
        <source>SetupCompact-&gt;メインウィンドウに近付くと吸着する</source>
        <translation>SetupCompact-&gt;Snap to the main window</translation>
    </message>
    <message>
        <source>ヴィジュアルモード-&gt;キーボード</source>
        <translation>Visual mode-&gt;Keyboard</translation>
    </message>
    <message>
        <source>ヴィジュアルモード-&gt;ソナー</source>
        <translation>Visual mode-&gt;Sonar</translation>
    </message>
    <message>
        <source>プレイモード-&gt;単曲リピート</source>
        <translation>Play mode-&gt;Repeat one</translation>
    </message>
    <message>
        <source>プレイモード-&gt;全曲</source>
        <translation>Play mode-&gt;All</translation>
    </message>
    <message>
        <source>プレイモード-&gt;全曲リピート</source>
        <translation>Play mode-&gt;Repeat all</translation>
    </message>
    <message>
        <source>プレイモード-&gt;ランダム</source>
        <translation>Play mode-&gt;Random</translation>
    </message>
    <message>
        <source>プレイモード-&gt;リピートしない</source>
        <translation>Play mode-&gt;No repeat</translation>
    </message>
    <message>
        <source>Network-&gt;データ検索ウィンドウを開く</source>
        <translation>Network-&gt;Open the search window</translation>
    </message>
    <message>
        <source>ミュート反転</source>
        <translation>mute toggle</translation>
    </message>
    <message>
        <source>未定義</source>
        <translation>Undefined</translation>
    </message>
    <message>
        <source>キー設定ファイル Hibiki.key が壊れていたため、読めた割り当てだけを使います。
元のファイルは次の名前で残しました:</source>
        <translation>The key file Hibiki.key was damaged; only the bindings that could be read are used.
The original file was kept under this name:</translation>
    </message>
    <message>
        <source>キー設定ファイル Hibiki.key が壊れていて、別名で残すこともできませんでした。
ファイルはそのまま残し、今回はキー設定を保存しません:</source>
        <translation>The key file Hibiki.key is damaged and could not be kept under another name.
The file stays as it is, and the keys are not saved in this run:</translation>
    </message>
    <message>
        <source>キー設定を保存できませんでした:</source>
        <translation>The keys could not be saved:</translation>
    </message>
    <message>
        <source>フォルダの新規作成</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>作成するフォルダ名を入力してください。</source>
        <translation>Enter the name of the folder to make.</translation>
    </message>
    <message>
        <source>フォルダ名に使用不可能な文字があります。</source>
        <translation>The folder name holds a character that cannot be used.</translation>
    </message>
    <message>
        <source>指定されたフォルダ名は既に存在します。</source>
        <translation>A folder of that name already exists.</translation>
    </message>
    <message>
        <source>フォルダ[%1]を作成しました。</source>
        <translation>Made the folder [%1].</translation>
    </message>
    <message>
        <source>定義されていないエラーによってフォルダが作成できませんでした。</source>
        <translation>The folder could not be made (undefined error).</translation>
    </message>
    <message>
        <source>Kagura.so設定</source>
        <translation>Kagura.so settings</translation>
    </message>
    <message>
        <source>Marcury音量</source>
        <translation>Mercury volume</translation>
    </message>
    <message>
        <source>MarcuryUnitのボリュームを調整します。(1024が標準値)</source>
        <translation>Sets the Mercury Unit&apos;s volume (1024 is normal).</translation>
    </message>
    <message>
        <source>ADPCM変換方式</source>
        <translation>ADPCM conversion</translation>
    </message>
    <message>
        <source>無効 （無音）</source>
        <translation>Off (silent)</translation>
    </message>
    <message>
        <source>最近傍補完 (汚い/軽い)</source>
        <translation>Nearest neighbour (rough / light)</translation>
    </message>
    <message>
        <source>線形補完 (綺麗/重い)</source>
        <translation>Linear (clean / heavy)</translation>
    </message>
    <message>
        <source>PCM8以外はマーキュリーユニットで再生します。本来の音とは全然違うので注意して下さい。</source>
        <translation>Everything but PCM8 plays through the Mercury Unit. Note that it sounds quite unlike the original.</translation>
    </message>
    <message>
        <source>mxdrv.so設定</source>
        <translation>mxdrv.so settings</translation>
    </message>
    <message>
        <source>mxdrv.soを有効にする。</source>
        <translation>Use mxdrv.so.</translation>
    </message>
    <message>
        <source>mxdrv.soを使うようになります。再起動後に有効です。</source>
        <translation>Songs play through mxdrv.so. Takes effect after a restart.</translation>
    </message>
    <message>
        <source>PCM8を有効にする。</source>
        <translation>Use PCM8.</translation>
    </message>
    <message>
        <source>mxdrv.soでPCM8を使うようになります。再起動後に有効です。</source>
        <translation>mxdrv.so plays through PCM8. Takes effect after a restart.</translation>
    </message>
    <message>
        <source>MDXバッファサイズ</source>
        <translation>MDX buffer size</translation>
    </message>
    <message>
        <source>PDXバッファサイズ</source>
        <translation>PDX buffer size</translation>
    </message>
    <message>
        <source>PDXデータ検索フォルダ</source>
        <translation>PDX search folder</translation>
    </message>
    <message>
        <source>ＰＤＸを検索するディレクトリを選択します。</source>
        <translation>Choose the folder PDX files are searched in.</translation>
    </message>
    <message>
        <source>PDXファイルフォルダ</source>
        <translation>PDX file folder</translation>
    </message>
    <message>
        <source>このウィンドウの変更は再起動不要です。</source>
        <translation>Changes in this window need no restart.</translation>
    </message>
    <message>
        <source>Marcury-Unitのボリュームバイアス値の設定が異常です。（０以上８１９２以下）</source>
        <translation>The Mercury Unit volume is out of range (0 to 8192).</translation>
    </message>
    <message>
        <source>MXDRVgのMDXバッファサイズの設定が異常です。</source>
        <translation>The MXDRVg MDX buffer size is out of range.</translation>
    </message>
    <message>
        <source>MXDRVgのPDXバッファサイズの設定が異常です。</source>
        <translation>The MXDRVg PDX buffer size is out of range.</translation>
    </message>
    <message>
        <source>Hibiki.html が見つかりませんでした。</source>
        <translation>Hibiki.html was not found.</translation>
    </message>
    <message>
        <source>プレイリストを保存しました: </source>
        <translation>Playlist saved: </translation>
    </message>
    <message>
        <source>ドライブ上とSoundlake内ではプレイリストを保存できません。</source>
        <translation>A playlist cannot be saved on the drive list or on Soundlake.</translation>
    </message>
    <message>
        <source>周波数変更ダイアログ</source>
        <translation>Output rate</translation>
    </message>
    <message>
        <source>変更する周波数を入力して下さい。</source>
        <translation>Enter the new output rate.</translation>
    </message>
    <message>
        <source>入力された周波数が異常です。2400Hz以上で指定して下さい。</source>
        <translation>That rate cannot be used. Enter 2400 Hz or more.</translation>
    </message>
    <message>
        <source>96kHzを超える再生はJACKドライバを使う以外に方法は無いような気がします…</source>
        <translation>Above 96 kHz, only the JACK driver seems able to play…</translation>
    </message>
    <message>
        <source>%1 が存在しません。</source>
        <translation>%1 does not exist.</translation>
    </message>
    <message>
        <source>DSPプラグインをロードするように設定されていません。
Setupウィンドウから起動時に読み込むように設定してください。</source>
        <translation>The DSP plug-in is not set to load.
Set it to load at start in the Setup window.</translation>
    </message>
    <message>
        <source>DSPプラグインがインストールされていません。</source>
        <translation>No DSP plug-in is installed.</translation>
    </message>
    <message>
        <source>スペアナ表示: 波形</source>
        <translation>Spectrum display: wave</translation>
    </message>
    <message>
        <source>スペアナ表示: バー</source>
        <translation>Spectrum display: bars</translation>
    </message>
    <message>
        <source>スペアナ表示: スクロール</source>
        <translation>Spectrum display: scroll</translation>
    </message>
    <message>
        <source>スペアナ表示: ライン</source>
        <translation>Spectrum display: line</translation>
    </message>
    <message>
        <source>ループ回数: 左クリックで減らし、右クリックで増やします</source>
        <translation>Loops: left click for fewer, right click for more</translation>
    </message>
    <message>
        <source>ボリューム: クリックかドラッグで変更、右クリックで標準に戻します</source>
        <translation>Volume: click or drag to change, right click for normal</translation>
    </message>
    <message>
        <source>テンポ: クリックかドラッグで変更します</source>
        <translation>Tempo: click or drag to change</translation>
    </message>
    <message>
        <source>演奏位置: クリックした位置から再生します</source>
        <translation>Position: click to play from there</translation>
    </message>
    <message>
        <source>チャネル: クリックでミュート、中クリックでソロ、右クリックでミュートメニュー</source>
        <translation>Channel: click to mute, middle click for solo, right click for the mute menu</translation>
    </message>
    <message>
        <source>全てミュート (&amp;E)</source>
        <translation>Mute all (&amp;E)</translation>
    </message>
    <message>
        <source>全てミュート解除 (&amp;D)</source>
        <translation>Unmute all (&amp;D)</translation>
    </message>
    <message>
        <source>全チャネル反転 (&amp;T)</source>
        <translation>Invert all channels (&amp;T)</translation>
    </message>
    <message>
        <source>ファイル名をコピー (&amp;F)</source>
        <translation>Copy the file name (&amp;F)</translation>
    </message>
    <message>
        <source>ファイル名＋タイトルをコピー (&amp;A)</source>
        <translation>Copy the file name + title (&amp;A)</translation>
    </message>
    <message>
        <source>タイトルをコピー (&amp;T)</source>
        <translation>Copy the title (&amp;T)</translation>
    </message>
    <message>
        <source>URLをコピー (&amp;U)</source>
        <translation>Copy the URL (&amp;U)</translation>
    </message>
    <message>
        <source>URL＋タイトルをコピー (&amp;U)</source>
        <translation>Copy the URL + title (&amp;U)</translation>
    </message>
    <message>
        <source>HTML形式でURLをコピー (&amp;H)</source>
        <translation>Copy the URL as HTML (&amp;H)</translation>
    </message>
    <message>
        <source>HTML形式でURL＋タイトルをコピー (&amp;H)</source>
        <translation>Copy the URL + title as HTML (&amp;H)</translation>
    </message>
    <message>
        <source>HTML形式でタイトルをコピー (&amp;H)</source>
        <translation>Copy the title as HTML (&amp;H)</translation>
    </message>
    <message>
        <source>Wave/MP3/Ogg変換リストに送る</source>
        <translation>Send to the Wave/MP3/Ogg conversion list</translation>
    </message>
    <message>
        <source>カーソル以下全てのファイルを送る</source>
        <translation>Send every file from the cursor down</translation>
    </message>
    <message>
        <source>ファイル名を指定して再生/移動 (&amp;O)</source>
        <translation>Play / go to a file name (&amp;O)</translation>
    </message>
    <message>
        <source>クリップボードから再生/移動 (&amp;O)</source>
        <translation>Play / go to the clipboard&apos;s path (&amp;O)</translation>
    </message>
    <message>
        <source>ファイルリストをプレイリストに保存 (&amp;L)</source>
        <translation>Save the file list as a playlist (&amp;L)</translation>
    </message>
    <message>
        <source>クリップボードに再生中の… (&amp;P)</source>
        <translation>Copy of the playing song… (&amp;P)</translation>
    </message>
    <message>
        <source>クリップボードにカーソル位置の… (&amp;C)</source>
        <translation>Copy of the cursor row… (&amp;C)</translation>
    </message>
    <message>
        <source>エフェクト設定 (&amp;S)</source>
        <translation>Effect settings (&amp;S)</translation>
    </message>
    <message>
        <source>キーボード (&amp;0)</source>
        <translation>Keyboard (&amp;0)</translation>
    </message>
    <message>
        <source>ソナー(レーダー) (&amp;1)</source>
        <translation>Sonar (radar) (&amp;1)</translation>
    </message>
    <message>
        <source>単曲リピート (&amp;0)</source>
        <translation>Repeat one (&amp;0)</translation>
    </message>
    <message>
        <source>全曲 (&amp;1)</source>
        <translation>All (&amp;1)</translation>
    </message>
    <message>
        <source>全曲リピート (&amp;2)</source>
        <translation>Repeat all (&amp;2)</translation>
    </message>
    <message>
        <source>ランダム (&amp;3)</source>
        <translation>Random (&amp;3)</translation>
    </message>
    <message>
        <source>リピートしない (&amp;4)</source>
        <translation>No repeat (&amp;4)</translation>
    </message>
    <message>
        <source>ヘルプを表示 (&amp;H)</source>
        <translation>Show help (&amp;H)</translation>
    </message>
    <message>
        <source>キーカスタマイズ (&amp;K)</source>
        <translation>Customise keys (&amp;K)</translation>
    </message>
    <message>
        <source>全般セットアップ (&amp;S)</source>
        <translation>General setup (&amp;S)</translation>
    </message>
    <message>
        <source>DSPプラグイン設定 (&amp;D)</source>
        <translation>DSP plug-in settings (&amp;D)</translation>
    </message>
    <message>
        <source>ネットワーク設定 (&amp;N)</source>
        <translation>Network settings (&amp;N)</translation>
    </message>
    <message>
        <source>ビジュアルエフェクト設定 (&amp;V)</source>
        <translation>Visual effect settings (&amp;V)</translation>
    </message>
    <message>
        <source>プレイモードメニュー (&amp;P)</source>
        <translation>Play mode menu (&amp;P)</translation>
    </message>
    <message>
        <source>ウェーブファイル作成 (&amp;W)</source>
        <translation>Make wave files (&amp;W)</translation>
    </message>
    <message>
        <source>カタログファイルの最適化 (&amp;C)</source>
        <translation>Optimise the catalog file (&amp;C)</translation>
    </message>
    <message>
        <source>タイトル表示 (&amp;T)</source>
        <translation>Show the title (&amp;T)</translation>
    </message>
    <message>
        <source>スキンファイル再読込 (&amp;R)</source>
        <translation>Reload the skin file (&amp;R)</translation>
    </message>
    <message>
        <source>スキンファイル選択 (&amp;S)</source>
        <translation>Choose a skin file (&amp;S)</translation>
    </message>
    <message>
        <source>コンパクトモード切替 (&amp;C)</source>
        <translation>Toggle compact mode (&amp;C)</translation>
    </message>
    <message>
        <source>コンパクト設定 (&amp;S)</source>
        <translation>Compact settings (&amp;S)</translation>
    </message>
    <message>
        <source>ファイルリストを表示する (&amp;F)</source>
        <translation>Show the file list (&amp;F)</translation>
    </message>
    <message>
        <source>メインウィンドウに近付くと吸着する (&amp;D)</source>
        <translation>Snap to the main window (&amp;D)</translation>
    </message>
    <message>
        <source>閉じる (&amp;X)</source>
        <translation>Close (&amp;X)</translation>
    </message>
    <message>
        <source>rate 数値指定</source>
        <translation>rate: enter a value</translation>
    </message>
    <message>
        <source>Enhancerプラグイン有効</source>
        <translation>Enhancer plug-in on</translation>
    </message>
    <message>
        <source>Enhancerプラグイン無効</source>
        <translation>Enhancer plug-in off</translation>
    </message>
    <message>
        <source>Enhancerプラグイン設定初期化</source>
        <translation>Reset the Enhancer plug-in</translation>
    </message>
    <message>
        <source>Kagura.so 私作ドライバ</source>
        <translation>Kagura.so, our own driver</translation>
    </message>
    <message>
        <source>mxdrv.so Tsubaki様作ドライバ</source>
        <translation>mxdrv.so, after Tsubaki&apos;s driver</translation>
    </message>
    <message>
        <source>周波数変換アルゴリズム</source>
        <translation>Rate conversion</translation>
    </message>
    <message>
        <source>最近傍補完 (CPU軽/音質低)</source>
        <translation>Nearest neighbour (light CPU / low quality)</translation>
    </message>
    <message>
        <source>線形補完 (CPU中/音質中)</source>
        <translation>Linear (medium CPU / medium quality)</translation>
    </message>
    <message>
        <source>スプライン補完 (CPU重/音質高)</source>
        <translation>Spline (heavy CPU / high quality)</translation>
    </message>
    <message>
        <source>データ検索 (&amp;F)</source>
        <translation>Search (&amp;F)</translation>
    </message>
    <message>
        <source>FMP及びPMD用PCMファイルフォルダ...
%1
を削除してもよろしいですか？</source>
        <translation>Remove the FMP and PMD PCM file folder...
%1
from the list?</translation>
    </message>
    <message>
        <source>PCMフォルダスタックが一杯です。
どれか削除してから再登録してください。</source>
        <translation>The PCM folder list is full.
Remove one, then add the folder again.</translation>
    </message>
    <message>
        <source>同じフォルダ名が既に登録されています。
登録追加はキャンセルされました。</source>
        <translation>That folder is already in the list.
Nothing was added.</translation>
    </message>
    <message>
        <source>全般設定</source>
        <translation>General</translation>
    </message>
    <message>
        <source>その他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>演奏設定</source>
        <translation>Playback</translation>
    </message>
    <message>
        <source>フォルダ設定</source>
        <translation>Folders</translation>
    </message>
    <message>
        <source>FMP用フォルダ設定</source>
        <translation>FMP folders</translation>
    </message>
    <message>
        <source>低</source>
        <translation>Low</translation>
    </message>
    <message>
        <source>通常以下</source>
        <translation>Below normal</translation>
    </message>
    <message>
        <source>通常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>通常以上</source>
        <translation>Above normal</translation>
    </message>
    <message>
        <source>高 (推奨)</source>
        <translation>High (recommended)</translation>
    </message>
    <message>
        <source>リアルタイム</source>
        <translation>Real-time</translation>
    </message>
    <message>
        <source>NONE 補完しない（非常に軽い）</source>
        <translation>NONE no interpolation (very light)</translation>
    </message>
    <message>
        <source>Linear 線形補完（軽い）</source>
        <translation>Linear linear interpolation (light)</translation>
    </message>
    <message>
        <source>Cubic ３次補完（標準）</source>
        <translation>Cubic cubic interpolation (standard)</translation>
    </message>
    <message>
        <source>Gauss 分布補完（重い）</source>
        <translation>Gauss Gaussian interpolation (heavy)</translation>
    </message>
    <message>
        <source>32000 標準音程</source>
        <translation>32000 standard pitch</translation>
    </message>
    <message>
        <source>32458 古いサウンドカード互換</source>
        <translation>32458 as old sound cards</translation>
    </message>
    <message>
        <source>32768 古いZSNES互換</source>
        <translation>32768 as old ZSNES</translation>
    </message>
    <message>
        <source>ループ回数の設定が異常です。（１以上９９以下）</source>
        <translation>The loop count is out of range (1 to 99).</translation>
    </message>
    <message>
        <source>PortAudioの発音遅延時間の設定が異常です。（１００以上１０００以下）</source>
        <translation>The PortAudio output delay is out of range (100 to 1000).</translation>
    </message>
    <message>
        <source>曲を再生する前にHibikiを再起動してください。</source>
        <translation>Restart Hibiki before playing a song.</translation>
    </message>
    <message>
        <source>変更を保存せずに終了して良いですか？</source>
        <translation>Close without saving the changes?</translation>
    </message>
    <message>
        <source>オンラインHTMLヘルプファイルが見つかりませんでした。</source>
        <translation>The HTML help file was not found.</translation>
    </message>
    <message>
        <source>変更するスキンファイルの設定ファイルを指定してください。</source>
        <translation>Choose the skin file to use.</translation>
    </message>
    <message>
        <source>ファイルまたはフォルダが見つかりません: %1</source>
        <translation>No such file or folder: %1</translation>
    </message>
    <message>
        <source>複数ファイルのドラッグアンドドロップは
Wave/MP3作成ウィンドウ以外では許可されていません。</source>
        <translation>Several files can be dropped
only on the Wave/MP3 window.</translation>
    </message>
    <message>
        <source>ネットワーク経由でのドラッグアンドドロップはサポートされていません。
ネットワークドライブを割り当て場合は使用可能です。
または、ユーザー定義パスを割り当てて下さい。</source>
        <translation>Dropping files from the network is not supported.
It works from a mounted network drive.
Or assign a user-defined path.</translation>
    </message>
    <message>
        <source>カラーモーフィング ($%1)</source>
        <translation>Colour morphing ($%1)</translation>
    </message>
    <message>
        <source>ベースカラー ($%1)</source>
        <translation>Base colour ($%1)</translation>
    </message>
    <message>
        <source>キーボード</source>
        <translation>Keyboard</translation>
    </message>
    <message>
        <source>スペアナ</source>
        <translation>Spectrum</translation>
    </message>
    <message>
        <source>ソナー</source>
        <translation>Sonar</translation>
    </message>
    <message>
        <source>画面エフェクト秒間フレーム、FFTアナライザー解析間引きが変更されました。
曲を再生する前にHibikiを再起動してください。</source>
        <translation>The effect frames per second or the FFT analyser thinning changed.
Restart Hibiki before playing a song.</translation>
    </message>
    <message>
        <source>ファイルサイズ</source>
        <translation>File size</translation>
    </message>
    <message>
        <source>データサイズ</source>
        <translation>Data size</translation>
    </message>
    <message>
        <source>総エントリ数</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>有効なエントリ数</source>
        <translation>Valid entries</translation>
    </message>
    <message>
        <source>無効なエントリ数</source>
        <translation>Invalid entries</translation>
    </message>
    <message>
        <source>削除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>最適化 (&amp;D)</source>
        <translation>Optimise (&amp;D)</translation>
    </message>
    <message>
        <source>閉じる (&amp;C)</source>
        <translation>Close (&amp;C)</translation>
    </message>
    <message>
        <source>カタログインデックスファイル</source>
        <translation>Catalog index file</translation>
    </message>
    <message>
        <source>最適化前</source>
        <translation>Before</translation>
    </message>
    <message>
        <source>最適化後</source>
        <translation>After</translation>
    </message>
    <message>
        <source>◎</source>
        <translation>◎</translation>
    </message>
    <message>
        <source>Rate=%1Hz. ドラッグ＆ドロップして下さい。</source>
        <translation>Rate=%1Hz. Drop songs here.</translation>
    </message>
    <message>
        <source>既存選択 [%1/%2]</source>
        <translation>File exists [%1/%2]</translation>
    </message>
    <message>
        <source>%1
は既に存在します。（リターンで上書き、ESCで中断します）
</source>
        <translation>%1
exists already. (Return overwrites, Esc stops)
</translation>
    </message>
    <message>
        <source>上書き</source>
        <translation>Overwrite</translation>
    </message>
    <message>
        <source>スキップ</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>中断</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>96kHzでMP3変換はできません。</source>
        <translation>MP3 files cannot be made at 96 kHz.</translation>
    </message>
    <message>
        <source>ID3タグ編集 (&amp;3)</source>
        <translation>Edit ID3 tag (&amp;3)</translation>
    </message>
    <message>
        <source>保存ファイル名変更 (&amp;A)</source>
        <translation>Change the output file name (&amp;A)</translation>
    </message>
    <message>
        <source>リストから削除 (&amp;D)</source>
        <translation>Remove from the list (&amp;D)</translation>
    </message>
    <message>
        <source>テスト再生 (&amp;P)</source>
        <translation>Test play (&amp;P)</translation>
    </message>
    <message>
        <source>１ファイルだけWave/MP3/Oggにする (&amp;T)</source>
        <translation>Convert this file only (&amp;T)</translation>
    </message>
    <message>
        <source>MP3リストを読み込むファイルを指定してください。</source>
        <translation>Choose the MP3 list file to read.</translation>
    </message>
    <message>
        <source>MP3リストを保存するファイルを指定してください。</source>
        <translation>Choose the file to save the MP3 list to.</translation>
    </message>
    <message>
        <source>フルパス昇順 (&amp;P)</source>
        <translation>Full path, ascending (&amp;P)</translation>
    </message>
    <message>
        <source>ファイルネーム昇順 (&amp;F)</source>
        <translation>File name, ascending (&amp;F)</translation>
    </message>
    <message>
        <source>タイトル昇順 (&amp;T)</source>
        <translation>Title, ascending (&amp;T)</translation>
    </message>
    <message>
        <source>出力ファイルネーム昇順 (&amp;O)</source>
        <translation>Output file name, ascending (&amp;O)</translation>
    </message>
    <message>
        <source>フルパス降順</source>
        <translation>Full path, descending</translation>
    </message>
    <message>
        <source>ファイルネーム降順</source>
        <translation>File name, descending</translation>
    </message>
    <message>
        <source>タイトル降順</source>
        <translation>Title, descending</translation>
    </message>
    <message>
        <source>出力ファイルネーム降順</source>
        <translation>Output file name, descending</translation>
    </message>
    <message>
        <source>作成するファイルを指定してください。</source>
        <translation>Choose the file to make.</translation>
    </message>
    <message>
        <source>ファイル[%1]
をリストから削除してもよろしいですか？</source>
        <translation>Remove the file [%1]
from the list?</translation>
    </message>
    <message>
        <source>エンコード開始処理がまだです…？</source>
        <translation>The encoder has not started yet…?</translation>
    </message>
    <message>
        <source>リストを初期化してもよろしいですか？

注意：デコード設定は継承されます。
クリアするにはSETUPから初期化を行ってください。</source>
        <translation>Clear the list?

Note: the decoding settings are kept.
Reset them in SETUP to clear them.</translation>
    </message>
    <message>
        <source>保存すべきMP3リストが空です。</source>
        <translation>The MP3 list to save is empty.</translation>
    </message>
    <message>
        <source>ID3タグ編集</source>
        <translation>Edit ID3 tag</translation>
    </message>
    <message>
        <source>タイトル</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>アーティスト</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>アルバム</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>コメント</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>%1/30文字</source>
        <translation>%1/30 bytes</translation>
    </message>
    <message>
        <source>ジャンル</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>作成年</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>実際にキーを押して登録する</source>
        <translation>Press the key to bind</translation>
    </message>
    <message>
        <source>この機能のキー割り当てを元に戻す</source>
        <translation>Restore this command&apos;s key</translation>
    </message>
    <message>
        <source>全て初期化</source>
        <translation>Reset all</translation>
    </message>
    <message>
        <source>Shift/Ctrl/Alt無しアルファベットキーはファイル名頭文字検索になっています。</source>
        <translation>Letter keys without Shift/Ctrl/Alt jump to file names starting with that letter.</translation>
    </message>
    <message>
        <source>キーカスタマイズで上書きすると、該当文字の頭文字検索は無効になります。</source>
        <translation>Binding such a key here turns that letter&apos;s jump off.</translation>
    </message>
    <message>
        <source>適用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>範囲外項目（エラーの可能性あり）</source>
        <translation>Out of range (possibly an error)</translation>
    </message>
    <message>
        <source>プレイリストを保存</source>
        <translation>Save playlist</translation>
    </message>
    <message>
        <source>M3U8 プレイリスト (*.m3u8);;M3U プレイリスト (*.m3u)</source>
        <translation>M3U8 playlist (*.m3u8);;M3U playlist (*.m3u)</translation>
    </message>
    <message>
        <source>M3U8 プレイリスト (*.m3u8)</source>
        <translation>M3U8 playlist (*.m3u8)</translation>
    </message>
    <message>
        <source>ネットワーク経由での起動はサポートされていません。
ネットワークドライブを割り当て場合は使用可能です。</source>
        <translation>Starting from the network is not supported.
It works from a mounted network drive.</translation>
    </message>
    <message>
        <source>画面の素材を読み込めないため起動できません。
%1</source>
        <translation>Cannot start: the window&apos;s pictures cannot be read.
%1</translation>
    </message>
    <message>
        <source>(普通)</source>
        <translation>(normal)</translation>
    </message>
    <message>
        <source>(綺麗)</source>
        <translation>(clean)</translation>
    </message>
    <message>
        <source>指定したループ回数でフェードアウト</source>
        <translation>Fade out after the loop count</translation>
    </message>
    <message>
        <source>Enhancerエフェクトを適用する</source>
        <translation>Apply the Enhancer effect</translation>
    </message>
    <message>
        <source>チャンネルごとのファイルも作る</source>
        <translation>Also make one file per channel</translation>
    </message>
    <message>
        <source>ボリューム</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>ループ回数</source>
        <translation>Loops</translation>
    </message>
    <message>
        <source>先端</source>
        <translation>Head</translation>
    </message>
    <message>
        <source>終端</source>
        <translation>Tail</translation>
    </message>
    <message>
        <source>ms (1/1000秒単位)</source>
        <translation>ms (1/1000 s)</translation>
    </message>
    <message>
        <source>無音時間</source>
        <translation>Silence</translation>
    </message>
    <message>
        <source>出力周波数</source>
        <translation>Output rate</translation>
    </message>
    <message>
        <source>出力フォーマット</source>
        <translation>Output format</translation>
    </message>
    <message>
        <source>設定項目はありません。</source>
        <translation>Nothing to set.</translation>
    </message>
    <message>
        <source>LAMEのバージョン</source>
        <translation>LAME version</translation>
    </message>
    <message>
        <source>ビットレートクォリティ</source>
        <translation>Bit rate</translation>
    </message>
    <message>
        <source>CPU拡張機能を使う(MMX,3DNow!,KNI等)</source>
        <translation>Use CPU extensions (MMX, 3DNow!, KNI ...)</translation>
    </message>
    <message>
        <source>インストールされているCPUの数</source>
        <translation>Processors to use</translation>
    </message>
    <message>
        <source>ステレオ</source>
        <translation>Stereo</translation>
    </message>
    <message>
        <source>共包括ステレオ</source>
        <translation>Joint stereo</translation>
    </message>
    <message>
        <source>和差ステレオ</source>
        <translation>Mid/side stereo</translation>
    </message>
    <message>
        <source>強制モノラル</source>
        <translation>Forced mono</translation>
    </message>
    <message>
        <source>デュアルチャネル</source>
        <translation>Dual channel</translation>
    </message>
    <message>
        <source>出力形式</source>
        <translation>Channel mode</translation>
    </message>
    <message>
        <source>Idle（最低レベル・推奨）</source>
        <translation>Idle (lowest, recommended)</translation>
    </message>
    <message>
        <source>Normal（普通）</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>TimeCritical（非推奨）</source>
        <translation>TimeCritical (not recommended)</translation>
    </message>
    <message>
        <source>スレッドレベル</source>
        <translation>Thread priority</translation>
    </message>
    <message>
        <source>16KHzローパスフィルタを有効にする</source>
        <translation>Use the 16 kHz low-pass filter</translation>
    </message>
    <message>
        <source>心理音響モデル演算を行う</source>
        <translation>Use the psychoacoustic model</translation>
    </message>
    <message>
        <source>VBRエンコード</source>
        <translation>VBR encoding</translation>
    </message>
    <message>
        <source>可動範囲の制限</source>
        <translation>Limit the range</translation>
    </message>
    <message>
        <source>クオリティレベル設定</source>
        <translation>Quality level</translation>
    </message>
    <message>
        <source>最低</source>
        <translation>Lowest</translation>
    </message>
    <message>
        <source>最高</source>
        <translation>Highest</translation>
    </message>
    <message>
        <source>ピーク値</source>
        <translation>Peak</translation>
    </message>
    <message>
        <source>ノーマライズしない</source>
        <translation>No normalising</translation>
    </message>
    <message>
        <source>自動ノーマライズ</source>
        <translation>Automatic normalising</translation>
    </message>
    <message>
        <source>手動ノーマライズ</source>
        <translation>Manual normalising</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>破棄</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>初期化</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>設定を初期化してもよろしいですか？</source>
        <translation>Reset the settings?</translation>
    </message>
    <message>
        <source>部分検索ファイル</source>
        <translation>File name contains</translation>
    </message>
    <message>
        <source>部分検索タイトル１</source>
        <translation>Title contains (1)</translation>
    </message>
    <message>
        <source>タイトル２</source>
        <translation>Title (2)</translation>
    </message>
    <message>
        <source>設定</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>検索中止</source>
        <translation>Stop search</translation>
    </message>
    <message>
        <source>検索中は演奏を停止する</source>
        <translation>Stop playing while searching</translation>
    </message>
    <message>
        <source>キー入力に反応して自動検索</source>
        <translation>Search while typing</translation>
    </message>
    <message>
        <source>自動検索しない （リターンで検索開始）</source>
        <translation>No search while typing (Return starts it)</translation>
    </message>
    <message>
        <source>秒後</source>
        <translation>s later</translation>
    </message>
    <message>
        <source>HOME/ENDキーを有効にする</source>
        <translation>Use the Home/End keys</translation>
    </message>
    <message>
        <source>自動（ロケールに従う）</source>
        <translation>Automatic (the locale&apos;s)</translation>
    </message>
    <message>
        <source>日本語</source>
        <translation>Japanese</translation>
    </message>
    <message>
        <source>曲ごとの音量をそろえて再生する（ラウドネス正規化）</source>
        <translation>Play every song at the same loudness (loudness normalisation)</translation>
    </message>
    <message>
        <source>変換したときや最後まで再生したときに測った音量（EBU R128）をもとに、曲を -18 LUFS にそろえて再生します。まだ測っていない曲はそのまま再生し、最後まで再生したときに測ります。</source>
        <translation>Plays each song at -18 LUFS by the loudness (EBU R128) measured when it was converted or played to its end. A song not measured yet plays as it is and is measured when it plays to its end.</translation>
    </message>
    <message>
        <source>オンラインヘルプ</source>
        <translation>Online help</translation>
    </message>
    <message>
        <source>設定を保存する</source>
        <translation>Save the settings</translation>
    </message>
    <message>
        <source>変更を保存し、ウィンドウを閉じます。</source>
        <translation>Saves the changes and closes the window.</translation>
    </message>
    <message>
        <source>変更を破棄する</source>
        <translation>Discard the changes</translation>
    </message>
    <message>
        <source>変更を破棄し、ウィンドウを閉じます。</source>
        <translation>Discards the changes and closes the window.</translation>
    </message>
    <message>
        <source>スプラッシュスクリーンを表示する。</source>
        <translation>Show the splash screen.</translation>
    </message>
    <message>
        <source>メニュー、メッセージ、ダイアログの言語です。開いているウィンドウには次に開いたときから反映されます。</source>
        <translation>The language of the menus, messages and dialogs. A window that is open shows it from its next opening.</translation>
    </message>
    <message>
        <source>表示言語</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>ファイルリストのフォント変更 (&amp;F)</source>
        <translation>File list font (&amp;F)</translation>
    </message>
    <message>
        <source>小さい方が反応は良いですが、音飛びしやすくなります。大きいのはその逆です。</source>
        <translation>Smaller reacts faster but drops out more easily; larger is the other way round.</translation>
    </message>
    <message>
        <source>音生成関連 (R)</source>
        <translation>Sound generation (R)</translation>
    </message>
    <message>
        <source>発音遅延時間(ms)</source>
        <translation>Output delay (ms)</translation>
    </message>
    <message>
        <source>Hibiki再起動後から有効になります。</source>
        <translation>Takes effect after Hibiki restarts.</translation>
    </message>
    <message>
        <source>優先度</source>
        <translation>Priority</translation>
    </message>
    <message>
        <source>周波数やデバイスなどはF5メニュー、</source>
        <translation>Set the rate, the device and such in the F5 menu</translation>
    </message>
    <message>
        <source>（D_OFFボタンの左）から設定して下さい。</source>
        <translation>(left of the D_OFF button).</translation>
    </message>
    <message>
        <source>#:\ ドライブのオンラインカタログのアドレス (http:// または https://)。空なら接続しません。</source>
        <translation>The address of the online catalog of the #:\ drive (http:// or https://). Empty: no connection.</translation>
    </message>
    <message>
        <source>ネットワーク通信のバッファ量設定ですが、</source>
        <translation>This sets the network buffer size,</translation>
    </message>
    <message>
        <source>機能、効果はわかりません。</source>
        <translation>but its effect is unknown.</translation>
    </message>
    <message>
        <source>通常は、標準値8192で使って下さい。</source>
        <translation>Normally keep the default, 8192.</translation>
    </message>
    <message>
        <source>グラフィック関連の設定項目は移動しました。</source>
        <translation>The graphics settings have moved:</translation>
    </message>
    <message>
        <source>VisSetボタンもしくはF7メニュー[3D]の中です。</source>
        <translation>to the VisSet button or the F7 menu [3D].</translation>
    </message>
    <message>
        <source>DSPプラグイン [Enhancer]関連の</source>
        <translation>The DSP plug-in [Enhancer] settings</translation>
    </message>
    <message>
        <source>設定項目はF5メニューに移動しました。</source>
        <translation>have moved to the F5 menu.</translation>
    </message>
    <message>
        <source>タイトル表示関連</source>
        <translation>Title display</translation>
    </message>
    <message>
        <source>ESCシーケンス処理を行う。</source>
        <translation>Process escape sequences.</translation>
    </message>
    <message>
        <source>全角英数を半角英数に変換する。</source>
        <translation>Show full-width letters and digits as half-width.</translation>
    </message>
    <message>
        <source>変更</source>
        <translation>Change</translation>
    </message>
    <message>
        <source>表示フォント</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>次の曲へ移るまでのループ数を設定します。</source>
        <translation>How many loops before the next song.</translation>
    </message>
    <message>
        <source>回</source>
        <translation>times</translation>
    </message>
    <message>
        <source>FMP/PMDエミュレート時のみ有効のオプション</source>
        <translation>Options for FMP/PMD only</translation>
    </message>
    <message>
        <source>必要になるまでライブラリを読み込まない</source>
        <translation>Load the libraries only when needed</translation>
    </message>
    <message>
        <source>55kHzで音生成を行う（出力はmxdrvと同じ周波数）</source>
        <translation>Generate at 55 kHz (output at mxdrv&apos;s rate)</translation>
    </message>
    <message>
        <source>pps/p86/ppzの変換処理で一次補完する</source>
        <translation>Linear interpolation for pps/p86/ppz</translation>
    </message>
    <message>
        <source>再生する度にADPCMメモリをリセットする</source>
        <translation>Reset the ADPCM memory for every song</translation>
    </message>
    <message>
        <source>PPSを鳴らすか、代わりにSSGリズムを鳴らすかの設定です。</source>
        <translation>Plays PPS, or the SSG rhythm in its place.</translation>
    </message>
    <message>
        <source>SSGリズム(あるいはPPS)と同時にOPNAリズムを鳴らすかどうかの設定です。</source>
        <translation>Whether the OPNA rhythm plays along with the SSG rhythm (or PPS).</translation>
    </message>
    <message>
        <source>PMD86のPCM部をADPCM互換にするかどうかの設定です。</source>
        <translation>Whether PMD86&apos;s PCM part plays as ADPCM.</translation>
    </message>
    <message>
        <source>ADPCMパートをPPZ8で再生するかどうかの設定です。</source>
        <translation>Whether the ADPCM part plays through PPZ8.</translation>
    </message>
    <message>
        <source>メインウィンドウ右下のループ回数表示を、</source>
        <translation>The loop count at the main window&apos;s lower right</translation>
    </message>
    <message>
        <source>左/右クリックしても変更できます。</source>
        <translation>also changes with a left or right click.</translation>
    </message>
    <message>
        <source>MXDRV関係の設定項目は、</source>
        <translation>The MXDRV settings</translation>
    </message>
    <message>
        <source>F5（サウンド）メニュー内に移動しました。</source>
        <translation>have moved to the F5 (sound) menu.</translation>
    </message>
    <message>
        <source>起動時標準フォルダ</source>
        <translation>Folder at start</translation>
    </message>
    <message>
        <source>カタログ作成フォルダ</source>
        <translation>Catalog folder</translation>
    </message>
    <message>
        <source>Catalogファイルフォルダ</source>
        <translation>Catalog file folder</translation>
    </message>
    <message>
        <source>Waveファイル保存フォルダ
(HDDやFDD等からの再生時)</source>
        <translation>Wave file folder
(songs from local disks)</translation>
    </message>
    <message>
        <source>HDD/FDDから再生したときのWaveファイルフォルダ</source>
        <translation>Wave file folder for songs from local disks</translation>
    </message>
    <message>
        <source>元MDXファイルと同じフォルダに保存する。</source>
        <translation>Save beside the song file.</translation>
    </message>
    <message>
        <source>Waveファイル保存フォルダ
(Soundlakeからの再生時)</source>
        <translation>Wave file folder
(songs from Soundlake)</translation>
    </message>
    <message>
        <source>Soundlakeから再生したときのWaveファイルフォルダ</source>
        <translation>Wave file folder for songs from Soundlake</translation>
    </message>
    <message>
        <source>曲データ初期フォルダ</source>
        <translation>Default song folder</translation>
    </message>
    <message>
        <source>￥キーを押した時に戻るフォルダ（よく聴くデータのある場所だと便利です）</source>
        <translation>The folder the \ key goes back to (handy where your favourite songs are)</translation>
    </message>
    <message>
        <source>複数指定時には、上にある</source>
        <translation>With several folders, the ones higher up</translation>
    </message>
    <message>
        <source>フォルダから検索されます。</source>
        <translation>are searched first.</translation>
    </message>
    <message>
        <source>YM2608用PCM検索フォルダ</source>
        <translation>YM2608 PCM folder</translation>
    </message>
    <message>
        <source>YM2608リズム音源用PCMファイルフォルダ</source>
        <translation>PCM folder for the YM2608 rhythm sounds</translation>
    </message>
    <message>
        <source>FMPPMD用PCM検索フォルダ</source>
        <translation>FMP/PMD PCM search folders</translation>
    </message>
    <message>
        <source>ID666内の曲長とフェードアウト長を有効にする</source>
        <translation>Use the song and fade lengths of the ID666 tag</translation>
    </message>
    <message>
        <source>DSPオプション</source>
        <translation>DSP options</translation>
    </message>
    <message>
        <source>アナログシミュレート</source>
        <translation>Analog simulation</translation>
    </message>
    <message>
        <source>エコー無効</source>
        <translation>No echo</translation>
    </message>
    <message>
        <source>古いADPCM展開コード</source>
        <translation>Old ADPCM decoding</translation>
    </message>
    <message>
        <source>サラウンドサウンド</source>
        <translation>Surround sound</translation>
    </message>
    <message>
        <source>リバースステレオ</source>
        <translation>Reverse stereo</translation>
    </message>
    <message>
        <source>秒</source>
        <translation>s</translation>
    </message>
    <message>
        <source>CPUエクステンション</source>
        <translation>CPU extensions</translation>
    </message>
    <message>
        <source>CPU種別は自動判定になりました。</source>
        <translation>The CPU type is now detected by itself.</translation>
    </message>
    <message>
        <source>周波数変換コード</source>
        <translation>Interpolation</translation>
    </message>
    <message>
        <source>DSP基準ピッチ</source>
        <translation>DSP base pitch</translation>
    </message>
    <message>
        <source>既定曲長</source>
        <translation>Default song length</translation>
    </message>
    <message>
        <source>既定フェードアウト長</source>
        <translation>Default fade length</translation>
    </message>
    <message>
        <source>FMP及びPMD用PCMファイルフォルダ</source>
        <translation>PCM file folder for FMP and PMD</translation>
    </message>
    <message>
        <source>非アクティブ時にも描画する</source>
        <translation>Draw while inactive</translation>
    </message>
    <message>
        <source>他の作業中でも描画を続行するかどうかの設定です。</source>
        <translation>Whether drawing goes on while you work in other windows.</translation>
    </message>
    <message>
        <source>画面エフェクトを使用する</source>
        <translation>Use the screen effects</translation>
    </message>
    <message>
        <source>グラフィックイコライザー等の画面装飾を使用するかどうかの設定です。</source>
        <translation>Whether the graphic equaliser and other decorations are drawn.</translation>
    </message>
    <message>
        <source>キーボードグラフィックを表示する</source>
        <translation>Show the keyboard graphics</translation>
    </message>
    <message>
        <source>キーボードグラフィックの画面装飾を使用するかどうかの設定です。</source>
        <translation>Whether the keyboard graphics are drawn.</translation>
    </message>
    <message>
        <source>スペアナ、ボリューム、キーボードのエフェクトを１秒当たり指定枚数だけ描画します。</source>
        <translation>Draws the spectrum, volume and keyboard effects this many times a second.</translation>
    </message>
    <message>
        <source>描画フレームに対し、指定されたフレーム数だけFFT解析を省きます。</source>
        <translation>Skips the FFT analysis for this many drawn frames.</translation>
    </message>
    <message>
        <source>画面エフェクト秒間フレーム</source>
        <translation>Effect frames per second</translation>
    </message>
    <message>
        <source>FFTアナライザー解析間引き</source>
        <translation>FFT analyser thinning</translation>
    </message>
    <message>
        <source>発音中ノート表示でフェードアウトエフェクトを使う。</source>
        <translation>Fade the sounding notes out.</translation>
    </message>
    <message>
        <source>9～16トラック(MXDRVではADPCM部)を1～8トラックに重ねて描画する。</source>
        <translation>Draw tracks 9 to 16 (MXDRV: the ADPCM part) over tracks 1 to 8.</translation>
    </message>
    <message>
        <source>真面目に鍵盤を描画する。（少し重いです）</source>
        <translation>Draw the keys in full detail (a little heavier).</translation>
    </message>
    <message>
        <source>デフォルト値に戻す</source>
        <translation>Back to the defaults</translation>
    </message>
    <message>
        <source>アンチエイリアスと太線化</source>
        <translation>Anti-aliasing and thick lines</translation>
    </message>
    <message>
        <source>０アジャスト検索する</source>
        <translation>Search the zero point</translation>
    </message>
    <message>
        <source>横描画を倍密度にする</source>
        <translation>Double horizontal density</translation>
    </message>
    <message>
        <source>簡易アンチエイリアスと太線化、加色合成をする。</source>
        <translation>Simple anti-aliasing, thick lines and additive colours.</translation>
    </message>
    <message>
        <source>カラーテスト</source>
        <translation>Colour test</translation>
    </message>
    <message>
        <source>フォルダ内一括登録は未対応です。
</source>
        <translation>Adding a whole folder is not supported.
</translation>
    </message>
    <message>
        <source>ファイルが見つかりませんでした。
</source>
        <translation>A file was not found.
</translation>
    </message>
    <message>
        <source>ネットワーク経由でのドラッグアンドドロップはサポートされていません。
ネットワークドライブを割り当て場合は使用可能です。
</source>
        <translation>Dropping files from the network is not supported.
It works from a mounted network drive.
</translation>
    </message>
    <message>
        <source>対応していないファイル形式です。
</source>
        <translation>A file type is not supported.
</translation>
    </message>
    <message>
        <source>65536ファイル以上は登録できません。</source>
        <translation>The list holds at most 65536 files.</translation>
    </message>
    <message>
        <source>認識できないバージョンのMPPファイルです。</source>
        <translation>The MPP file is of an unknown version.</translation>
    </message>
    <message>
        <source>以下のエラーが検出されました。</source>
        <translation>These errors were found.</translation>
    </message>
    <message>
        <source>LAME [libmp3lame] Ver3.99以降がインストールされていません。&#x0d;オンラインヘルプを参照してください。</source>
        <translation>LAME [libmp3lame] 3.99 or later is not installed.&#x0d;See the online help.</translation>
    </message>
    <message>
        <source>MP3出力が指定されましたがlibmp3lameが見つかりませんでした。</source>
        <translation>MP3 output was asked for, but libmp3lame was not found.</translation>
    </message>
    <message>
        <source>ファイル共有違反が発生したため、ID3タグを書き込めませんでした。</source>
        <translation>The ID3 tag could not be written: the file is in use.</translation>
    </message>
    <message>
        <source>Error:出力周波数が0Hzです。再設定してください。</source>
        <translation>Error: the output rate is 0 Hz. Please set it again.</translation>
    </message>
    <message>
        <source>保存先ドライブが異常です。
SETUPで保存先ドライブを確認して下さい。</source>
        <translation>The output drive cannot be used.
Check the output folder in SETUP.</translation>
    </message>
    <message>
        <source>保存先ドライブに空き容量がありません。</source>
        <translation>The output drive is full.</translation>
    </message>
    <message>
        <source>変換元ファイルが存在しません。</source>
        <translation>The song file does not exist.</translation>
    </message>
    <message>
        <source>変換先ファイル書き込みエラーです。&#x0d;共有違反や読み込み専用属性がないかどうか確認してください。</source>
        <translation>The output file could not be written.&#x0d;Check that it is not in use or read-only.</translation>
    </message>
    <message>
        <source>変換元ファイルを再生できませんでした。</source>
        <translation>The song file could not be played.</translation>
    </message>
    <message>
        <source>何故か保存に失敗しました…。</source>
        <translation>Saving failed for some reason…</translation>
    </message>
    <message>
        <source>変換を中止しました。</source>
        <translation>Conversion stopped.</translation>
    </message>
    <message>
        <source>音声デバイスの初期化に失敗しました。&#x0d;
一時的に無音ドライバに切り替えました。</source>
        <translation>Could not initialise the sound device.&#x0d;
Switched to the silent driver for now.</translation>
    </message>
    <message>
        <source>プライマリ・バッファのフォーマットの設定に失敗しました</source>
        <translation>Could not set the primary buffer&apos;s format</translation>
    </message>
    <message>
        <source>サウンドバッファの作成に失敗しました</source>
        <translation>Could not make the sound buffer</translation>
    </message>
    <message>
        <source>PortAudioのストリームの再生が止まりました</source>
        <translation>The PortAudio stream stopped playing</translation>
    </message>
    <message>
        <source>PortAudioのストリームのロックに失敗しました</source>
        <translation>Could not lock the PortAudio stream</translation>
    </message>
    <message>
        <source>PortAudioのストリームの再生に失敗しました</source>
        <translation>Could not start the PortAudio stream</translation>
    </message>
    <message>
        <source>PortAudioのストリームの停止に失敗しました</source>
        <translation>Could not stop the PortAudio stream</translation>
    </message>
    <message>
        <source>無音ドライバ</source>
        <translation>Silent driver</translation>
    </message>
    <message>
        <source>JACKのクライアントライブラリが見つかりませんでした。</source>
        <translation>The JACK client library was not found.</translation>
    </message>
    <message>
        <source>JACKドライバが開始できませんでした。</source>
        <translation>The JACK driver could not start.</translation>
    </message>
    <message>
        <source>左出力%1は存在しないチャネルです。</source>
        <translation>Left output %1 is not a channel.</translation>
    </message>
    <message>
        <source>右出力%1は存在しないチャネルです。</source>
        <translation>Right output %1 is not a channel.</translation>
    </message>
    <message>
        <source>左出力と右出力が同じチャネルに割り当てられています。</source>
        <translation>Left and right output are the same channel.</translation>
    </message>
    <message>
        <source>左出力チャネルと右出力チャネルのフォーマットが違います。</source>
        <translation>The left and right output channels have different formats.</translation>
    </message>
    <message>
        <source>対応していない周波数でJACKドライバを開始しようとしたため失敗しました。</source>
        <translation>Failed: the JACK driver was to start at a rate it does not take.</translation>
    </message>
    <message>
        <source>対応していない周波数でJACKドライバを開始したため失敗しました。</source>
        <translation>Failed: the JACK driver started at a rate it does not take.</translation>
    </message>
    <message>
        <source>JACKバッファが作成できませんでした。</source>
        <translation>The JACK buffers could not be made.</translation>
    </message>
    <message>
        <source>JACKドライバからエラーを受け取りました。&#x0d;
JACKドライバを使用中のアプリケーションがあるかもしれません。&#x0d;
&#x0d;
%1</source>
        <translation>The JACK driver reported an error.&#x0d;
Another program may be using the JACK driver.&#x0d;
&#x0d;
%1</translation>
    </message>
    <message>
        <source>JACKドライバが開けませんでした。</source>
        <translation>The JACK driver could not be opened.</translation>
    </message>
    <message>
        <source>このドライバにはコントロールパネルがありません。</source>
        <translation>This driver has no control panel.</translation>
    </message>
    <message>
        <source>周波数が変更されました。</source>
        <translation>The rate changed.</translation>
    </message>
    <message>
        <source>JACKError:出力周波数%1Hzは利用不可でしたが、利用可能周波数も見つかりませんでした。</source>
        <translation>JACKError: the output rate %1Hz cannot be used, and no rate that can was found.</translation>
    </message>
    <message>
        <source>JACKInfo:出力周波数%1Hzは利用不可だったので、%2Hzに再設定しました。</source>
        <translation>JACKInfo: the output rate %1Hz cannot be used; it was set to %2Hz.</translation>
    </message>
    <message>
        <source>出力先「%1」が見つかりません。&#x0d;
既定の出力で再生します。</source>
        <translation>The output “%1” is not there.&#x0d;
Playing on the default output.</translation>
    </message>
    <message>
        <source>出力先 (PortAudio)</source>
        <translation>Output (PortAudio)</translation>
    </message>
    <message>
        <source>PortAudioデバイスで再生する出力先です。「既定の出力」はシステムの設定に従います。</source>
        <translation>Where the PortAudio device plays. “Default output” follows the system’s setting.</translation>
    </message>
    <message>
        <source>既定の出力</source>
        <translation>Default output</translation>
    </message>
    <message>
        <source>既定の出力 (%1)</source>
        <translation>Default output (%1)</translation>
    </message>
    <message>
        <source>%1（見つかりません）</source>
        <translation>%1 (not found)</translation>
    </message>
    <message>
        <source>カタログインデックスヘッダが異常です</source>
        <translation>The catalog index header is damaged</translation>
    </message>
    <message>
        <source>カタログインデックスヘッダが異常です
メニューから最適化を行ってください。</source>
        <translation>The catalog index header is damaged
Optimise the catalog from the menu.</translation>
    </message>
    <message>
        <source>カタログデータヘッダが異常です。
メニューから最適化を行ってください。</source>
        <translation>The catalog data header is damaged.
Optimise the catalog from the menu.</translation>
    </message>
    <message>
        <source>カタログが壊れています（%1）。曲名はカタログを使わずに曲から読みます。ウィンドウの「カタログファイルの最適化」で「削除」を選ぶか、このフォルダの catalog.idx と catalog.dat を削除すると、新しいカタログが作られます。</source>
        <translation>The catalog in %1 is damaged: titles are read from the songs without it. Choosing &quot;Delete&quot; in the window&apos;s &quot;Optimise the catalog file&quot;, or removing catalog.idx and catalog.dat from that folder, makes a new catalog.</translation>
    </message>
    <message>
        <source>カタログファイルが作れません。フォルダ設定を確認してください。</source>
        <translation>The catalog file cannot be made. Check the folder settings.</translation>
    </message>
    <message>
        <source>無効なフォルダが１００を超えました。
カタログファイルの最適化をおすすめします。
メニューの「カタログファイルの最適化」で行えます。</source>
        <translation>More than 100 folders are invalid.
Optimising the catalog file is recommended:
the menu&apos;s &quot;Optimise the catalog file&quot; does it.</translation>
    </message>
    <message>
        <source>カタログファイルがありません。
Soundlakeのみ使用時はローカルカタログは作成されません。</source>
        <translation>There is no catalog file.
No local catalog is made while only Soundlake is used.</translation>
    </message>
    <message>
        <source>カタログデータヘッダが異常です</source>
        <translation>The catalog data header is damaged</translation>
    </message>
    <message>
        <source>最適化する必要はありません。</source>
        <translation>No optimisation is needed.</translation>
    </message>
    <message>
        <source>カタログパッケージの最適化が終了しました。</source>
        <translation>The catalog package is optimised.</translation>
    </message>
    <message>
        <source>カタログパッケージを削除しますか？
この処理では、タイトルキャッシュを初期化します。</source>
        <translation>Delete the catalog package?
This clears the title cache.</translation>
    </message>
    <message>
        <source>バックアップの作成と、カタログパッケージの削除が終了しました。</source>
        <translation>A backup was made and the catalog package deleted.</translation>
    </message>
    <message>
        <source>プレイリストの項目を飛ばしました: </source>
        <translation>Playlist entries skipped: </translation>
    </message>
    <message>
        <source>プレイリストに保存する曲がありません。</source>
        <translation>There are no songs to save in the playlist.</translation>
    </message>
    <message>
        <source>プレイリストを保存できませんでした: </source>
        <translation>The playlist could not be saved: </translation>
    </message>
    <message>
        <source>存在しないフォルダを指定しても落ちないはずですが一応注意してください。</source>
        <translation>A folder that does not exist should not crash the program, but take care.</translation>
    </message>
    <message>
        <source>ドライブ部分が見つかりませんでした。</source>
        <translation>The drive part was not found.</translation>
    </message>
    <message>
        <source>ドライブ上では実行できません。</source>
        <translation>Cannot do this on a drive.</translation>
    </message>
    <message>
        <source>フォルダ上では実行できません。</source>
        <translation>Cannot do this on a folder.</translation>
    </message>
    <message>
        <source>ファイル情報が取得できませんでした。</source>
        <translation>Could not read the file&apos;s information.</translation>
    </message>
    <message>
        <source>Soundlake内のファイル以外はリンクできません。</source>
        <translation>Only files on Soundlake can be linked.</translation>
    </message>
    <message>
        <source>Shift+Returnでカーソル位置のファイルを登録
Shift+Spaceでカーソル位置のファイルを登録し次の行に移動
Ctrl+Spaceでカーソル位置以下全てのファイルを登録
右クリックメニューからの登録

以上の機能はWave/MP3/Ogg変換ウィンドウが開いているときのみ有効です。</source>
        <translation>Shift+Return adds the file at the cursor
Shift+Space adds the file at the cursor and moves to the next row
Ctrl+Space adds every file from the cursor down
or add from the right-click menu

These work only while the Wave/MP3/Ogg conversion window is open.</translation>
    </message>
    <message>
        <source>日本語のフォントが見つかりません。曲名の日本語は表示できません。日本語フォント (fonts-ipafont-gothic など) をインストールしてください。</source>
        <translation>No Japanese font was found, so Japanese in song titles cannot be shown. Please install a Japanese font (fonts-ipafont-gothic, for example).</translation>
    </message>
    <message>
        <source>画像 &apos;%1&apos; を読み込めません (%2)</source>
        <translation>Cannot read the picture &apos;%1&apos; (%2)</translation>
    </message>
    <message>
        <source>スキン画像 &apos;%1&apos; を読み込めません (%2)</source>
        <translation>Cannot read the skin picture &apos;%1&apos; (%2)</translation>
    </message>
    <message>
        <source>不明なMDXドライバ &quot;%1&quot; (kagura または mxdrvg)</source>
        <translation>unknown MDX driver &quot;%1&quot; (kagura or mxdrvg)</translation>
    </message>
    <message>
        <source>不明なDSPプラグイン &quot;%1&quot; (enhancer または lv2:URI)</source>
        <translation>unknown DSP plug-in &quot;%1&quot; (enhancer or lv2:URI)</translation>
    </message>
    <message>
        <source>DSPプラグインを動かせません (%1)。曲はプラグインを通さずに処理します</source>
        <translation>the DSP plug-in cannot run (%1); the songs go through without it</translation>
    </message>
    <message>
        <source>%1 には %2 から %3 までの整数を指定してください (&quot;%4&quot; は使えません)</source>
        <translation>%1 wants a whole number from %2 to %3, not &quot;%4&quot;</translation>
    </message>
    <message>
        <source>不明なオプション %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>%1 には値が必要です</source>
        <translation>%1 needs a value</translation>
    </message>
    <message>
        <source>%1: ラウドネスを測れませんでした: %2</source>
        <translation>%1: loudness not measured: %2</translation>
    </message>
    <message>
        <source>%1: ラウドネスを測れませんでした: 曲が -70 LUFS を超えません</source>
        <translation>%1: loudness not measured: the song stays below -70 LUFS</translation>
    </message>
    <message>
        <source>飛ばしました: %1</source>
        <translation>skipped %1</translation>
    </message>
    <message>
        <source>オンラインカタログを利用できません</source>
        <translation>the online catalog is not available</translation>
    </message>
    <message>
        <source>ストリーミングデバイスの出力先がありません</source>
        <translation>the stream device has no output here</translation>
    </message>
    <message>
        <source>出力先 &quot;%1&quot; はありません (hibiki-cli play --device-list で一覧できます)</source>
        <translation>no output named &quot;%1&quot; (hibiki-cli play --device-list lists them)</translation>
    </message>
    <message>
        <source>不明なデバイス &quot;%1&quot; (%2)</source>
        <translation>unknown device &quot;%1&quot; (%2)</translation>
    </message>
    <message>
        <source>--output はストリーミングデバイスの出力先を指定します</source>
        <translation>--output names an output of the stream device</translation>
    </message>
    <message>
        <source>曲がありません: %1</source>
        <translation>no songs in %1</translation>
    </message>
    <message>
        <source>%1デバイスを使えなかったため、曲は無音デバイスで再生しました</source>
        <translation>the %1 device could not be used; the songs played on the null device</translation>
    </message>
    <message>
        <source>指定の</source>
        <translation>chosen</translation>
    </message>
    <message>
        <source>%1: タグを付けられませんでした</source>
        <translation>%1: the tag block could not be appended</translation>
    </message>
    <message>
        <source>書き出しのプロセスを起動できません</source>
        <translation>cannot start a render process</translation>
    </message>
    <message>
        <source>-o には1曲だけ指定できます。複数の曲には -d を使ってください</source>
        <translation>-o takes one song; use -d for several</translation>
    </message>
    <message>
        <source>不明な形式 &quot;%1&quot; (wav, mp3, flac または opus)</source>
        <translation>unknown format &quot;%1&quot; (wav, mp3, flac or opus)</translation>
    </message>
    <message>
        <source>&quot;%1&quot; の拡張子から形式がわかりません (.wav, .mp3, .flac, .opus または .ogg)。--format で指定してください</source>
        <translation>unknown output extension of &quot;%1&quot; (.wav, .mp3, .flac, .opus or .ogg), or give --format</translation>
    </message>
    <message>
        <source>&quot;%1&quot; の拡張子は %2 ですが --format は %3 です。どちらかに合わせるか、片方を省いてください</source>
        <translation>the extension of &quot;%1&quot; names %2 but --format names %3; make them agree or leave one out</translation>
    </message>
    <message>
        <source>フォルダがありません: %1</source>
        <translation>no such folder: %1</translation>
    </message>
    <message>
        <source>そこには書き込みません: %1</source>
        <translation>will not write there: %1</translation>
    </message>
    <message>
        <source>スキンファイルがありません: %1</source>
        <translation>no such skin file: %1</translation>
    </message>
    <message>
        <source>書き込めません: %1</source>
        <translation>cannot write %1</translation>
    </message>
    <message>
        <source>--home にはフォルダを指定してください</source>
        <translation>--home needs a folder</translation>
    </message>
    <message>
        <source>--service にはオンラインカタログのアドレスを指定してください</source>
        <translation>--service needs the address of an online catalog</translation>
    </message>
    <message>
        <source>不明なコマンド &quot;%1&quot;</source>
        <translation>unknown command &quot;%1&quot;</translation>
    </message>
    <message>
        <source>Kagura.soが見つからないか初期化できませんでした。</source>
        <translation>Kagura.so was not found or could not be initialised.</translation>
    </message>
    <message>
        <source>MXDRVが起動できませんでした。</source>
        <translation>MXDRV could not be started.</translation>
    </message>
    <message>
        <source>WinFMP.soが組み込まれていません。</source>
        <translation>WinFMP.so is not loaded.</translation>
    </message>
    <message>
        <source>PMDWin.soが組み込まれていません。</source>
        <translation>PMDWin.so is not loaded.</translation>
    </message>
    <message>
        <source>SNESAPU.soが組み込まれていないか、バージョンが違います。</source>
        <translation>SNESAPU.so is not loaded or of another version.</translation>
    </message>
    <message>
        <source>mxdrv.soが見つからないか初期化できませんでした。</source>
        <translation>mxdrv.so was not found or could not be initialised.</translation>
    </message>
    <message>
        <source>ファイルが読み込まれていません。構造的エラーを示唆します。</source>
        <translation>No file is loaded. This points to an error in the program.</translation>
    </message>
    <message>
        <source>WinFMP.so読み込みエラー</source>
        <translation>WinFMP.so load error</translation>
    </message>
    <message>
        <source>WinFMP.soが破損しています。</source>
        <translation>WinFMP.so is damaged.</translation>
    </message>
    <message>
        <source>WinFMP.soはVer0.07～0.99を使用してください。</source>
        <translation>Use WinFMP.so version 0.07 to 0.99.</translation>
    </message>
    <message>
        <source>WinFMP.so Ver0.14は推奨されないバージョンです。&#x0d;Ver0.13以前かVer0.15以降を使うことをおすすめします。</source>
        <translation>WinFMP.so version 0.14 is not recommended.&#x0d;Version 0.13 or earlier, or 0.15 or later, is recommended.</translation>
    </message>
    <message>
        <source>FMPerr:ファイルを開けません</source>
        <translation>FMPerr:cannot open the file</translation>
    </message>
    <message>
        <source>FMPerr:FMP以外の形式のファイルです</source>
        <translation>FMPerr:not an FMP file</translation>
    </message>
    <message>
        <source>FMPerr:PVIを読み込めませんでした</source>
        <translation>FMPerr:could not read the PVI</translation>
    </message>
    <message>
        <source>FMPerr:PPZを読み込めませんでした</source>
        <translation>FMPerr:could not read the PPZ</translation>
    </message>
    <message>
        <source>FMPerr:PVIファイルが異常です</source>
        <translation>FMPerr:the PVI file is damaged</translation>
    </message>
    <message>
        <source>FMPerr:PPZファイルが異常です</source>
        <translation>FMPerr:the PPZ file is damaged</translation>
    </message>
    <message>
        <source>FMPerr:メモリが足りません</source>
        <translation>FMPerr:out of memory</translation>
    </message>
    <message>
        <source>FMDerr(%1):未定義（メールお願いします）</source>
        <translation>FMDerr(%1):undefined (please report it)</translation>
    </message>
    <message>
        <source>FMPerr:曲長の取得に失敗しました。</source>
        <translation>FMPerr:could not read the song length.</translation>
    </message>
    <message>
        <source>PMDWin.so読み込みエラー</source>
        <translation>PMDWin.so load error</translation>
    </message>
    <message>
        <source>PMDWin.soが破損しています。</source>
        <translation>PMDWin.so is damaged.</translation>
    </message>
    <message>
        <source>PMDWin.soはVer0.21～0.99を使用してください。</source>
        <translation>Use PMDWin.so version 0.21 to 0.99.</translation>
    </message>
    <message>
        <source>PMDWin.so Ver0.30は推奨されないバージョンです。&#x0d;Ver0.29以前かVer0.31以降を使うことをおすすめします。</source>
        <translation>PMDWin.so version 0.30 is not recommended.&#x0d;Version 0.29 or earlier, or 0.31 or later, is recommended.</translation>
    </message>
    <message>
        <source>PMDerr:ファイルを開けません</source>
        <translation>PMDerr:cannot open the file</translation>
    </message>
    <message>
        <source>PMDerr:PMD以外の形式のファイルです</source>
        <translation>PMDerr:not a PMD file</translation>
    </message>
    <message>
        <source>PMDerr:PPCを読み込めませんでした</source>
        <translation>PMDerr:could not read the PPC</translation>
    </message>
    <message>
        <source>PMDerr:P86を読み込めませんでした</source>
        <translation>PMDerr:could not read the P86</translation>
    </message>
    <message>
        <source>PMDerr:PPSを読み込めませんでした</source>
        <translation>PMDerr:could not read the PPS</translation>
    </message>
    <message>
        <source>PMDerr:PPZ1を読み込めませんでした</source>
        <translation>PMDerr:could not read PPZ1</translation>
    </message>
    <message>
        <source>PMDerr:PPZ2を読み込めませんでした</source>
        <translation>PMDerr:could not read PPZ2</translation>
    </message>
    <message>
        <source>PMDerr:PPCファイルが異常です</source>
        <translation>PMDerr:the PPC file is damaged</translation>
    </message>
    <message>
        <source>PMDerr:P86ファイルが異常です</source>
        <translation>PMDerr:the P86 file is damaged</translation>
    </message>
    <message>
        <source>PMDerr:PPZ1ファイルが異常です</source>
        <translation>PMDerr:the PPZ1 file is damaged</translation>
    </message>
    <message>
        <source>PMDerr:PPZ2ファイルが異常です</source>
        <translation>PMDerr:the PPZ2 file is damaged</translation>
    </message>
    <message>
        <source>PMDerr:メモリが足りません</source>
        <translation>PMDerr:out of memory</translation>
    </message>
    <message>
        <source>PMDerr:未定義（メールお願いします）</source>
        <translation>PMDerr:undefined (please report it)</translation>
    </message>
    <message>
        <source>PMDerr(%1):未定義（メールお願いします）</source>
        <translation>PMDerr(%1):undefined (please report it)</translation>
    </message>
    <message>
        <source>PMDerr:曲長の取得に失敗しました。</source>
        <translation>PMDerr:could not read the song length.</translation>
    </message>
    <message>
        <source>Kagura.so Ver%1が検出されました。&#x0d;
Ver0.11以外は未対応です。</source>
        <translation>Found Kagura.so version %1.&#x0d;
Only version 0.11 is supported.</translation>
    </message>
    <message>
        <source>mxdrv.so初期化エラー</source>
        <translation>mxdrv.so start error</translation>
    </message>
    <message>
        <source>mxdrv.soが必要なメモリを確保できません。</source>
        <translation>mxdrv.so cannot get the memory it needs.</translation>
    </message>
    <message>
        <source>X68Sound.soに必要なAPIが含まれていません。X68Sound.soのバージョンを確認してください。</source>
        <translation>X68Sound.so lacks a function it needs. Check the X68Sound.so version.</translation>
    </message>
    <message>
        <source>X68Sound.soのロードに失敗しました。</source>
        <translation>Could not load X68Sound.so.</translation>
    </message>
    <message>
        <source>X68Sound.soが必要なメモリを確保できません。</source>
        <translation>X68Sound.so cannot get the memory it needs.</translation>
    </message>
    <message>
        <source>X68Sound.soがタイマを使用できません。</source>
        <translation>X68Sound.so cannot use its timer.</translation>
    </message>
    <message>
        <source>X68Sound.soのPCM出力を使用できません。</source>
        <translation>X68Sound.so cannot use its PCM output.</translation>
    </message>
    <message>
        <source>未定義エラー(%1)</source>
        <translation>Undefined error (%1)</translation>
    </message>
    <message>
        <source>サンプルデータはMXDRVgでは再生できません。</source>
        <translation>The sample data cannot be played with MXDRVg.</translation>
    </message>
    <message>
        <source>MDXバッファが足りません(%1byte, MDXBufMax=%2)</source>
        <translation>The MDX buffer is too small (%1byte, MDXBufMax=%2)</translation>
    </message>
    <message>
        <source>mxdrv.soが曲を受け付けませんでした。</source>
        <translation>mxdrv.so did not take the song.</translation>
    </message>
    <message>
        <source>PDXError.PDXバッファが足りません(%1byte, PDXBufMax=%2)</source>
        <translation>PDXError.The PDX buffer is too small (%1byte, PDXBufMax=%2)</translation>
    </message>
    <message>
        <source>先頭バイトが$00です。</source>
        <translation>The first byte is $00.</translation>
    </message>
    <message>
        <source>タイトル終了が$0a,1a以外です。</source>
        <translation>The title does not end with $0a,1a.</translation>
    </message>
    <message>
        <source>PDXファイル名が127文字以上です。</source>
        <translation>The PDX file name is 127 characters or longer.</translation>
    </message>
    <message>
        <source>データ開始位置が$10000以上です。</source>
        <translation>The data starts at $10000 or later.</translation>
    </message>
    <message>
        <source>MDXバッファに収まりません。</source>
        <translation>It does not fit the MDX buffer.</translation>
    </message>
    <message>
        <source>PDXバッファに収まりません。</source>
        <translation>It does not fit the PDX buffer.</translation>
    </message>
</context>
</TS>
