#!/usr/bin/env python3
"""Writes the master data tables under assets/master/.

The JSON files are the source of truth and are committed; this script is the
convenient way to keep the generated parts consistent (rank curve, costume
rows from the art catalogue, gacha prizes from the rarities, body rows).
Run it from anywhere: python3 tools/gen_master.py
Hand edits to the JSON are fine; rerunning the script overwrites them, so put
lasting changes here.
"""
import json
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), ".."))
OUT = os.path.join(ROOT, "assets", "master")

LISTS = ["Tops3", "Tops2", "Tops1", "Bottoms2", "Bottoms1", "OnePiece3", "OnePiece2", "OnePiece1", "Special",
         "SocksShoes", "AccessoryLeft", "AccessoryRight", "AccessoryTop", "BraceletLeft", "BraceletRight",
         "BraceletDouble"]
BODY_TYPES = ["kitune", "inu", "kuma", "neko", "usagi"]
BODY_PARTS = ["Body", "Head", "EarLeft", "EarRight", "Tail", "HairFront", "HairBack", "EyeOpen", "EyeHalf",
              "EyeClose"]

# Buy price by rarity in the collection; a prize row carries a tenth of it (the sell price).
BUY_PRICE = {"N": 2000, "R": 6000, "SR": 15000, "PN": 20000, "PR": 60000, "PSR": 150000}

# ---------------------------------------------------------------------------------------------
# Translated texts. The position in this list is the translation Id (row n is Id n).
# Each entry: (Japanese, English, what it is for).
TEXTS = [
    # 0-6: title and header
    ("タブロ", "Tavlo", "game title"),
    ("タップしてスタート", "Tap to start", "title screen prompt"),
    ("よみこみ中…", "Loading…", "loading screen"),
    ("ゲームデータを読み込めませんでした", "The game data could not be loaded.", "master data error screen title"),
    ("ランク", "Rank", "header: rank label"),
    ("経験値", "EXP", "header: experience label"),
    ("布", "Cloth", "header: cloth label"),
    # 7-11: reward units and advertisement buttons
    ("経験値+", "EXP +", "prefix of an experience amount in a reveal"),
    ("布", " Cloth ", "cloth unit: before an amount in reveals, after it on shop packs"),
    ("ダイヤ", " Diamonds", "diamond unit after an amount"),
    ("動画を見る", "Watch video", "donation box: watch-video button"),
    ("見ない", "No thanks", "donation box: decline-video button"),
    # 12-33: menus and gacha
    ("ダイヤ", "Diamonds", "header: diamond label"),
    ("ホーム", "Home", "menu: home"),
    ("はたけ", "Farm", "menu: farm"),
    ("きせかえ", "Dress Up", "menu: dress-up"),
    ("ガチャ", "Gacha", "menu: gacha"),
    ("布ガチャ　排出確率", "Cloth Gacha rates", "gacha 1 rate window heading"),
    ("ダイヤガチャ　排出確率", "Diamond Gacha rates", "gacha 2 rate window heading"),
    ("コレクション", "Collection", "menu: collection"),
    ("ショップ", "Shop", "menu: cloth shop"),
    ("募金箱", "Donation Box", "menu: donation box"),
    ("オプション", "Options", "menu: options"),
    ("もどる", "Back", "back button"),
    ("とじる", "Close", "close button"),
    ("1回ひく", "Draw 1", "gacha: single draw button"),
    ("11回ひく", "Draw 11", "gacha: eleven draw button"),
    ("動画で1回むりょう", "Free draw with a video", "gacha: advertisement draw button"),
    ("1,000布", "1,000 Cloth", "gacha 1 single price"),
    ("10,000布", "10,000 Cloth", "gacha 1 eleven price"),
    ("10ダイヤ", "10 Diamonds", "gacha 2 single price"),
    ("100ダイヤ", "100 Diamonds", "gacha 2 eleven price"),
    ("排出確率", "Rates", "gacha: rate window button"),
    ("ガチャをえらんでね", "Choose a gacha", "gacha select screen heading"),
    # 34-48: farm
    ("収穫できるよ！", "Ready to harvest!", "farm: crop ready"),
    ("依頼を受けてね", "Take a request!", "farm: no active request"),
    ("依頼ボード", "Request Board", "farm: board title"),
    ("依頼をえらんでね", "Pick a request", "farm: board hint"),
    ("小麦", "Wheat", "crop name, type 0"),
    ("とうもろこし", "Corn", "crop name, type 2"),
    ("トマト", "Tomato", "crop name, type 1"),
    ("依頼達成！", "Request complete!", "farm: harvest reveal title"),
    ("報酬", "Reward", "farm: card reward label"),
    ("育つ時間", "Growing time", "farm: card timer label"),
    ("依頼をいれかえる", "New requests", "farm: reroll button"),
    ("すぐに育てる", "Grow now", "farm: advertisement boost button"),
    ("スワイプで収穫！", "Swipe to harvest!", "farm: swipe hint while ripe"),
    ("スワイプで植えよう！", "Swipe to plant!", "farm: swipe hint while choosing plots"),
    ("はたけの数", "Plots", "farm: card plot count label"),
    # 49-52, 54-56: costume list buttons
    ("トップス", "Tops", "list button: tops"),
    ("ボトムス", "Bottoms", "list button: bottoms"),
    ("ワンピース", "Dresses", "list button: one-pieces"),
    ("くつ・くつした", "Shoes & Socks", "list button: socks and shoes"),
    ("布が足りないよ", "Not enough cloth.", "popup: cloth below a price"),
    ("アクセサリー", "Accessories", "list button: accessories"),
    ("ブレスレット", "Bracelets", "list button: bracelets"),
    ("スペシャル", "Special", "list button: special costumes"),
    # 57-68: collection, shop and donation box
    ("まだ持っていないよ", "Not owned yet", "collection: item not owned"),
    ("持っている数", "Owned", "collection: owned count label"),
    ("買う", "Buy", "collection: buy button"),
    ("売る", "Sell", "collection: sell button"),
    ("いくつ売る？", "How many to sell?", "collection: sell window question"),
    ("レア度", "Rarity", "collection: rarity label"),
    ("あつめた衣装", "Collected", "collection: progress label"),
    ("布を買う", "Buy cloth", "shop: title"),
    ("ダイヤで布が買えるよ", "Trade diamonds for cloth", "shop: hint"),
    ("お買いあげありがとう！", "Thank you for your purchase!", "shop: bought"),
    ("布を受けとる", "Collect cloth", "donation box: collect button"),
    ("時間がたつと布がたまるよ", "Cloth piles up over time", "donation box: hint"),
    # 69-82: options, home, generic buttons
    ("BGM", "Music", "options: music volume"),
    ("効果音", "Sound effects", "options: effect volume"),
    ("ユーザーコード", "User code", "options: user code label"),
    ("利用規約", "Terms of Use", "options: terms page"),
    ("プライバシーポリシー", "Privacy Policy", "options: policy page"),
    ("資金決済法に基づく表示", "Payment Services Notice", "options: information page"),
    ("お問い合わせ", "Contact us", "options: contact mail"),
    ("シェア", "Share", "home: share button"),
    ("もようがえ", "Redecorate", "home: decoration panel"),
    ("かべがみ", "Wallpaper", "decoration: background"),
    ("まど", "Window", "decoration: window frame"),
    ("たな", "Shelf", "decoration: shelf items"),
    ("やめる", "Cancel", "generic cancel"),
    ("はい", "Yes", "generic yes"),
    # 83-92: rewards and questions
    ("チュートリアルクリア！", "Tutorial complete!", "tutorial reward title"),
    ("動画を見て、作物をすぐに育てる？", "Watch a video to grow your crops right away?", "farm: boost question"),
    ("動画を見て、依頼をいれかえる？", "Watch a video to get new requests?", "farm: reroll question"),
    ("動画を見ると、布が2倍になるよ！見てみる？", "Watch a video to double your cloth?", "donation box: video question"),
    ("いいえ", "No", "generic no"),
    ("いまは動画がないみたい。今回はとくべつにプレゼント！", "No video right now. Here's your reward anyway!",
     "no advertisement available"),
    ("通信できませんでした。あとでもう一度ためしてね。", "Could not connect. Please try again later.",
     "network error"),
    ("少しまってね", "Just a moment", "waiting"),
    ("募金箱のおれい", "Thanks from the box!", "donation box reveal title"),
    ("やめる", "Cancel", "second button of questions"),
    # 93-102: notices
    ("ゲームデータにまちがいがあります", "The game data has errors.", "master data error screen"),
    ("セーブデータを読み込めなかったので、新しいデータではじめます。",
     "The save data could not be read, so a new game was started.", "unreadable save store"),
    ("つぎの無料ガチャまで", "Next free draw in", "gacha: advertisement cooldown label"),
    ("ランクアップ！", "Rank up!", "rank up notice"),
    ("新しい依頼がふえたよ！", "New requests unlocked!", "rank up: more requests"),
    ("おしらせ", "News", "notice title"),
    ("OK", "OK", "OK button"),
    ("つぎへ", "Next", "next button"),
    ("スキップ", "Skip", "skip button"),
    ("読み込み中", "Loading", "short loading label"),
    # 103-115: donation box, farm, shortages, time units, update, share
    ("募金箱の布を受けとる？", "Collect the cloth in the donation box?", "donation box: collect question"),
    ("満タン！", "It's full!", "donation box: full"),
    ("植えるはたけをえらんでね", "Choose the plots to plant", "farm: choose plots"),
    ("ダイヤが足りないよ", "Not enough diamonds.", "popup: diamonds below a price"),
    ("ゲット！", "New item!", "gacha reveal title"),
    ("秒", "s", "second unit"),
    ("分", "m ", "minute unit"),
    ("時間", "h ", "hour unit"),
    ("あと", "Time left: ", "lead text of a remaining time"),
    ("ダイヤを買う", "Buy diamonds", "shop: buy diamonds"),
    ("ショップでダイヤを手に入れよう！", "Get more diamonds in the shop!", "popup: where to get diamonds"),
    ("新しいバージョンがあるよ。アップデートしてね！", "A new version is out. Please update!", "update popup"),
    ("タブロ", "Tavlo", "share hashtag word"),
    # 116-119: gacha extras
    ("無料", "Free", "free label"),
    ("もう一回", "Again", "draw again"),
    ("ガチャの結果", "Results", "gacha results"),
    ("おしらせはありません", "No news", "no notice"),
]

# Tutorial messages: step f shows translation Id TUTORIAL_FIRST + f.
TUTORIAL_FIRST = 120
TUTORIAL = [
    # (Japanese, English, message only?, what the step does)
    ("ようこそ、タブロへ！わたしといっしょに、おしゃれを楽しもうね。",
     "Welcome to Tavlo! Let's have fun dressing up together.", True, "welcome"),
    ("まずははたけで作物を育てて、布をあつめよう！",
     "First, let's grow crops on the farm and earn some cloth!", True, "farm intro"),
    ("「はたけ」をタップしてね。", "Tap the Farm to go there.", False, "spot on CultivationGate"),
    ("ここがはたけだよ。依頼をこなすと、布と経験値がもらえるよ。",
     "This is the farm. Finish requests to earn cloth and EXP.", True, "farm entered"),
    ("このボタンで依頼ボードをひらいてね。", "Tap this button to open the request board.", False,
     "spot on ComfirmButton_select"),
    ("依頼をひとつえらんでね。", "Pick one request.", False, "spot on a request card"),
    ("はたけをタップするか、スワイプして植えよう！", "Tap the plots, or swipe across them, to plant.", False,
     "waits for planting"),
    ("作物が育つには少し時間がかかるよ。今回はとくべつに、すぐ育ててあげるね！",
     "Crops take a little time to grow. Just this once, I'll make them grow right away!", False,
     "tutorial boost"),
    ("収穫できるよ！スワイプで収穫しよう。", "They're ready! Swipe to harvest.", False, "waits for the harvest"),
    ("やったね！布と経験値がもらえたよ。", "Well done! You earned cloth and EXP.", True, "after the harvest"),
    ("経験値がたまるとランクが上がって、新しい依頼がふえるよ。",
     "Gain EXP to rank up and unlock new requests.", True, "ranks"),
    ("作物はゲームをとじている間も育つよ。", "Crops keep growing even while the game is closed.", True,
     "offline growth"),
    ("つぎは、おへやにもどろう。", "Next, let's head back home.", True, "go home"),
    ("ホームボタンをタップしてね。", "Tap the Home button.", False, "spot on HomeButton_select"),
    ("「きせかえ」をタップして、おきがえしよう！", "Tap Dress Up to change clothes!", False, "spot on DressUp"),
    ("ここで衣装の種類をきりかえられるよ。", "Switch the costume type here.", False, "spot on the list buttons"),
    ("着てみたい衣装をタップしてね。", "Tap a costume to put it on.", False, "spot on an item"),
    ("かわいい！もどるボタンでおへやにもどろう。", "So cute! Tap Back to go home.", False,
     "spot on ReturnButton"),
    ("おへやからは、いろいろな場所に行けるよ。", "From your room you can go to lots of places.", False,
     "then spot on Gacha"),
    ("ガチャでは、布やダイヤで新しい衣装が手に入るよ。",
     "In the Gacha, spend cloth or diamonds on new costumes.", False, "then spot on Collection"),
    ("コレクションでは、あつめた衣装を見たり、売ったり買ったりできるよ。",
     "In the Collection, see your costumes and buy or sell them.", False, "then spot on DonationButton"),
    ("募金箱には、時間がたつと布がたまるよ。ときどきのぞいてみてね！",
     "Cloth piles up in the donation box over time. Check it now and then!", False, "last step"),
]


# Texts after the tutorial messages, from Id TUTORIAL_FIRST + len(TUTORIAL) on.
LATE_TEXTS = [
    ("いちご", "Strawberry", "crop name, type 3"),
    ("かぼちゃ", "Pumpkin", "crop name, type 4"),
    # The information pages' own texts, shown when the deployment gives no
    # link for a page (options: terms, privacy, payment notice).
    ("「タブロ」利用規約\n\n"
     "1. この規約は、アプリ「タブロ」（以下「本アプリ」）を遊んでいただくときの約束ごとです。本アプリを遊びはじめた時点で、この規約に同意いただいたものとします。\n\n"
     "2. 本アプリは無料で遊べます。ダイヤの購入など、一部に有料のサービスがあります。未成年の方は、保護者の方の同意を得てからご購入ください。\n\n"
     "3. 購入したダイヤは本アプリの中だけで使えます。法令で定める場合をのぞき、払い戻しはできません。\n\n"
     "4. データを不正な手段で書きかえること、ほかの人になりすますこと、本アプリの運営をさまたげることは禁止します。\n\n"
     "5. 本アプリの内容は、お知らせのうえ変更・終了することがあります。\n\n"
     "6. 端末の故障やデータの消失について、運営者に故意または重大な過失がある場合をのぞき、責任を負いかねます。\n\n"
     "7. この規約は必要に応じて変更することがあります。変更したときは本アプリの中でお知らせします。",
     "Tavlo Terms of Use\n\n"
     "1. These terms are the agreement for playing the app Tavlo (\"the app\"). By starting to play, you agree to them.\n\n"
     "2. The app is free to play. Some services, such as buying diamonds, cost money. If you are under age, please ask a parent or guardian before you buy.\n\n"
     "3. Diamonds you buy can be used only in the app. They cannot be refunded, except where the law requires it.\n\n"
     "4. Changing game data by unfair means, pretending to be someone else and disturbing the running of the app are not allowed.\n\n"
     "5. The app's contents may change or end after notice.\n\n"
     "6. We are not liable for a broken device or lost data, unless caused by our intent or gross negligence.\n\n"
     "7. These terms may change when needed; we will tell you in the app.",
     "page: terms of use"),
    ("「タブロ」プライバシーポリシー\n\n"
     "1. あつかう情報：遊びの記録（ランク、もちもの、衣装など）、端末ごとに作られるユーザーコード、端末の種類、アプリのバージョン。お名前や住所をおききすることはありません。\n\n"
     "2. 使いみち：データのバックアップと引きつぎ、有償ダイヤの残高の管理、お問い合わせへのお返事、不具合の調査とゲームの改善。\n\n"
     "3. 広告：動画広告を表示するため、広告の配信サービスが端末の情報をあつかうことがあります。\n\n"
     "4. 第三者への提供：法令にもとづく場合をのぞき、ご本人の同意なく第三者に提供することはありません。\n\n"
     "5. お問い合わせ：オプションの「お問い合わせ」からご連絡ください。",
     "Tavlo Privacy Policy\n\n"
     "1. What we handle: your play record (rank, belongings, costumes), a user code made for each device, the device type and the app's version. We never ask for your name or address.\n\n"
     "2. What for: backing up and moving your data, keeping the balance of paid diamonds, answering your questions, looking into faults and making the game better.\n\n"
     "3. Advertising: to show video ads, the ad service may handle information about your device.\n\n"
     "4. Sharing: we never give your information to others without your consent, except where the law requires it.\n\n"
     "5. Questions: use \"Contact us\" in the options.",
     "page: privacy policy"),
    ("資金決済法に基づく表示（前払式支払手段）\n\n"
     "名称：ダイヤ（有償）\n\n"
     "販売価格：購入画面に表示された金額\n\n"
     "使える場所：アプリ「タブロ」の中だけ\n\n"
     "有効期限：ありません\n\n"
     "残高の確認：画面上部のダイヤの数でご確認いただけます\n\n"
     "払い戻し：法令で定める場合をのぞき、いたしません\n\n"
     "使う順番：有償のダイヤから先に使われ、足りない分に無償のダイヤが使われます\n\n"
     "お問い合わせ：オプションの「お問い合わせ」から",
     "Payment Services Notice (prepaid means of payment)\n\n"
     "Name: Diamonds (paid)\n\n"
     "Price: the amount shown on the purchase screen\n\n"
     "Where they can be used: only in the app Tavlo\n\n"
     "Expiry: none\n\n"
     "Balance: shown by the diamond count at the top of the screen\n\n"
     "Refunds: none, except where the law requires them\n\n"
     "Order of use: paid diamonds are spent first, free diamonds make up the rest\n\n"
     "Questions: \"Contact us\" in the options",
     "page: payment services notice"),
]


def translations():
    rows = list(TEXTS)
    if len(rows) > TUTORIAL_FIRST:
        sys.exit("translation texts run into the tutorial messages")
    if len(rows) < TUTORIAL_FIRST:
        sys.exit("translation Ids %d.. are missing before the tutorial messages" % len(rows))
    for ja, en, _, what in TUTORIAL:
        rows.append((ja, en, "tutorial: " + what))
    rows.extend(LATE_TEXTS)
    return [{"Id": i, "Japanese": ja, "English": en} for i, (ja, en, _) in enumerate(rows)], rows


# ---------------------------------------------------------------------------------------------
def rank_step(rank):
    """Experience from the start of `rank` to the next one."""
    if rank < 10:
        return 100 + 40 * (rank - 1)
    if rank < 30:
        return 1000 + 200 * (rank - 10)
    return 6000 + 600 * (rank - 30)


def rank_rows():
    """Fifty ranks: rank 10 after a few days of a few sessions a day, rank 30 after weeks
    (see the curve in README.md, written by curve_table())."""
    rows = []
    total = 0
    for rank in range(1, 51):
        total += rank_step(rank)
        rows.append({"Id": rank, "Rank": rank, "Exp": total, "EVLimit": 10 + (rank - 1) // 5})
    return rows


# Crop types: 0 wheat, 1 tomato, 2 corn, 3 strawberry, 4 pumpkin.
# (crop, plots, exp, cloth, seconds). The board offers rows 1-6 below rank 10, rows 1-12 below
# rank 30 and every row from rank 30 on (core/FarmRequestTiers.h).
FARM_REQUESTS = [
    # ranks 1-9: a few minutes to an hour
    (0, 3, 10, 50, 30),
    (1, 3, 25, 150, 180),
    (2, 4, 60, 400, 600),
    (3, 3, 40, 250, 300),
    (4, 4, 120, 900, 1800),
    (0, 4, 200, 1500, 3600),
    # ranks 10-29: up to six hours
    (3, 5, 250, 1800, 2700),
    (2, 5, 450, 3500, 7200),
    (4, 5, 650, 5000, 10800),
    (1, 5, 320, 2200, 3600),
    (0, 5, 800, 6000, 14400),
    (3, 6, 1100, 8000, 21600),
    # ranks 30 and above: up to half a day
    (2, 6, 1500, 10000, 28800),
    (4, 6, 2200, 15000, 43200),
    (1, 6, 600, 4500, 7200),
    (0, 6, 1800, 12000, 36000),
    (3, 6, 1000, 7000, 14400),
    (2, 6, 260, 2000, 1800),
]
TIERS = [(1, 6), (10, 12), (30, len(FARM_REQUESTS))]


def farm_rows():
    return [{"Id": i + 1, "Type": t, "TargetCount": n, "Exp": e, "Cloth": c, "Timer": s}
            for i, (t, n, e, c, s) in enumerate(FARM_REQUESTS)]


def simulate(days=120, seed=7):
    """A player of four short sessions a day (08:00, 12:30, 18:00, 21:30). Each session harvests
    the request left growing, plays up to two requests of at most five minutes while the game is
    open, then leaves the best-paying offer that is ripe by the next session. Offers are three
    random requests of the player's tier, as on the board. Returns the day each rank is reached."""
    import random
    rnd = random.Random(seed)
    sessions = [8 * 3600, 12.5 * 3600, 18 * 3600, 21.5 * 3600]
    thresholds = [r["Exp"] for r in rank_rows()]

    def rank_of(exp):
        r = 1
        for rank, need in enumerate(thresholds, 1):
            if exp >= need:
                r = rank + 1
        return min(r, 50)

    def offers(exp):
        rank = rank_of(exp)
        n = [count for first, count in TIERS if rank >= first][-1]
        return [FARM_REQUESTS[rnd.randrange(n)] for _ in range(3)]

    exp, growing, reached = 0, None, {}
    for day in range(days):
        for k, start in enumerate(sessions):
            gap = (sessions[k + 1] if k + 1 < len(sessions) else 24 * 3600 + sessions[0]) - start
            if growing:
                exp += growing[2]
                growing = None
            for _ in range(2):
                short = [o for o in offers(exp) if o[4] <= 300]
                if short:
                    exp += max(short, key=lambda o: o[2])[2]
            fits = [o for o in offers(exp) if o[4] <= gap]
            if fits:
                growing = max(fits, key=lambda o: o[2])
            for rank in range(2, 51):
                if rank_of(exp) >= rank and rank not in reached:
                    reached[rank] = day + 1
    return reached


def curve_table():
    reached = simulate()
    lines = ["| rank | experience to reach it | step to the next rank | day reached |", "|---|---|---|---|"]
    total = 0
    for rank in range(1, 51):
        if rank in (1, 2, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50):
            day = "start" if rank == 1 else str(reached.get(rank, "later"))
            lines.append("| %d | %s | %s | %s |" % (rank, "{:,}".format(total), "{:,}".format(rank_step(rank)), day))
        total += rank_step(rank)
    return lines


def item_rows():
    return [
        {"Id": 1, "Type": "Item", "Name": "じょうろ", "ImageName": "item1", "Description": "はたけの水やりに使うよ",
         "SellPrice": 100, "Program": "", "Performance": 1.0, "IconName": "item1"},
        {"Id": 2, "Type": "Item", "Name": "ひりょう", "ImageName": "item1", "Description": "作物がすくすく育つよ",
         "SellPrice": 300, "Program": "", "Performance": 1.5, "IconName": "item1"},
        {"Id": 3, "Type": "Item", "Name": "きらきらリボン", "ImageName": "item1",
         "Description": "おしゃれのおまもり", "SellPrice": 500, "Program": "", "Performance": 2.0,
         "IconName": "item1"},
    ]


def item_number(uuid):
    m = re.search(r"(\d+)$", uuid)
    if not m:
        sys.exit("UUID without a number: " + uuid)
    return int(m.group(1))


def costume_tables(items):
    tables = {name: [] for name in LISTS}
    for it in items:
        lst = it["list"]
        if lst not in tables:
            sys.exit("unknown costume list in the catalogue: " + lst)
        for part in it["parts"]:
            tables[lst].append({
                "Id": item_number(it["uuid"]),
                "UUID": it["uuid"],
                "Type": lst,
                "PartsName": part,
                "SpriteBase": "costume_" + lst,
                "SpriteName": it["uuid"] + "_" + part,
                "PosX": 0,
                "PosY": 0,
                "CostumeType": it["costumeType"],
                "CostumeName": it["name_ja"],
                "CostumeName_EN": it["name_en"],
                "ThumbBase": "thumb_" + lst,
                "ThumbName": it["uuid"],
                "Rare": it["rare"],
            })
    return tables


# The markers the game looks for in a UUID to find the item's list, in the order it tests them.
MARKERS = [("T1", "Tops1"), ("T2", "Tops2"), ("T3", "Tops3"), ("BTM1", "Bottoms1"), ("BTM2", "Bottoms2"),
           ("SS", "SocksShoes"), ("SP", "Special"), ("ONE3", "OnePiece3"), ("ONE2", "OnePiece2"),
           ("ONE1", "OnePiece1"), ("ACT", "AccessoryTop"), ("ACB", "AccessoryTop"), ("BRB", "BraceletDouble")]


def list_of_uuid(uuid):
    for marker, lst in MARKERS:
        if marker in uuid:
            return lst
    return "Tops1"


def wearable(it):
    """The character can draw an item only when its UUID leads to its own list; the items of
    AccessoryLeft, AccessoryRight, BraceletLeft and BraceletRight stay in the tables for the
    players who own them, but are never prizes."""
    return list_of_uuid(it["uuid"]) == it["list"]


def gacha_tables(items):
    gachas = [
        {"Id": 1, "Name": "布ガチャ", "ImageName": "gacha_cloth", "CostType": "Coin", "CostSingle": 1000,
         "CostMulti": 10000},
        {"Id": 2, "Name": "ダイヤガチャ", "ImageName": "gacha_diamond", "CostType": "Diamond", "CostSingle": 10,
         "CostMulti": 100},
    ]
    # Weights per item by rarity. Cloth gacha: everyday items; diamond gacha: the premium ones.
    # With the catalogue's counts this makes about N 73 %, R 23 %, SR 4 % in the cloth gacha and
    # SR 58 %, PN 30 %, PR 10 %, PSR 2 % in the diamond gacha (README.md lists the shares).
    weights = {
        1: {"N": 60, "R": 20, "SR": 4},
        2: {"SR": 30, "PN": 30, "PR": 8, "PSR": 2},
    }
    details = []
    for gacha_id in (1, 2):
        for it in items:
            lot = weights[gacha_id].get(it["rare"])
            if not lot or not wearable(it):
                continue
            details.append({
                "Id": gacha_id,
                "Type": it["list"],
                "Name": it["uuid"],
                "ImageName": "",
                "Description": "",
                "SellPrice": BUY_PRICE[it["rare"]] // 10,
                "Program": "",
                "Lot": lot,
                "ItemId": item_number(it["uuid"]),
            })
    return gachas, details


def body_rows():
    rows = []
    for body in BODY_TYPES:
        for part in BODY_PARTS:
            rows.append({"Id": len(rows) + 1, "Type": body, "PartsName": part, "SpriteBase": "chara_" + body,
                         "SpriteName": body + "_" + part})
    return rows


def write_table(name, rows):
    path = os.path.join(OUT, name + ".json")
    with open(path, "w", encoding="utf-8") as f:
        if not rows:
            f.write("[]\n")
            return
        f.write("[\n")
        f.write(",\n".join("  " + json.dumps(r, ensure_ascii=False) for r in rows))
        f.write("\n]\n")


def write_readme_block(name, lines):
    """Refreshes the part of README.md between the markers of `name`."""
    path = os.path.join(OUT, "README.md")
    with open(path, encoding="utf-8") as f:
        text = f.read()
    begin, end = "<!-- %s:begin -->" % name, "<!-- %s:end -->" % name
    if begin not in text or end not in text:
        return
    head, rest = text.split(begin, 1)
    _, tail = rest.split(end, 1)
    with open(path, "w", encoding="utf-8") as f:
        f.write(head + begin + "\n" + "\n".join(lines) + "\n" + end + tail)


def write_text_id_table(rows):
    lines = ["| Id | Japanese | English | use |", "|---|---|---|---|"]
    def cell(t):
        # A page of text shows by its first line.
        first = t.split("\n", 1)[0]
        return (first + " …" if first != t else t).replace("|", "\\|")

    for i, (ja, en, what) in enumerate(rows):
        lines.append("| %d | %s | %s | %s |" % (i, cell(ja), cell(en), what))
    write_readme_block("text-ids", lines)


def write_farm_table():
    names = ["wheat", "tomato", "corn", "strawberry", "pumpkin"]
    lines = ["| row | crop | plots | exp | cloth | time | offered from rank |", "|---|---|---|---|---|---|---|"]
    for i, (t, n, e, c, s) in enumerate(FARM_REQUESTS):
        first = [rank for rank, count in TIERS if i < count][0]
        time = "%d s" % s if s < 60 else ("%d min" % (s // 60) if s < 3600 else "%g h" % (s / 3600))
        lines.append("| %d | %s | %d | %d | %s | %s | %d |" % (i + 1, names[t], n, e, "{:,}".format(c), time, first))
    write_readme_block("farm", lines)


def write_gacha_shares(items):
    _, details = gacha_tables(items)
    lines = ["| gacha | rarity | items | weight each | share |", "|---|---|---|---|---|"]
    for gacha_id, name in ((1, "cloth"), (2, "diamond")):
        rows = [d for d in details if d["Id"] == gacha_id]
        total = sum(d["Lot"] for d in rows)
        rare_of = {it["uuid"]: it["rare"] for it in items}
        for rare in ("N", "R", "SR", "PN", "PR", "PSR"):
            mine = [d for d in rows if rare_of[d["Name"]] == rare]
            if mine:
                share = 100.0 * sum(d["Lot"] for d in mine) / total
                lines.append("| %s | %s | %d | %d | %.1f %% |" % (name, rare, len(mine), mine[0]["Lot"], share))
    write_readme_block("gacha-shares", lines)


def main():
    with open(os.path.join(ROOT, "assets", "art", "items.json"), encoding="utf-8") as f:
        items = json.load(f)
    os.makedirs(OUT, exist_ok=True)
    gachas, details = gacha_tables(items)
    costumes = costume_tables(items)
    trans, trans_rows = translations()
    tables = {
        "RankExpList": rank_rows(),
        "GachaList": gachas,
        "GachaDetailList": details,
        "ItemList": item_rows(),
        "BodyList": body_rows(),
    }
    tables.update(costumes)
    tables["FarmList"] = farm_rows()
    tables["TranslationList"] = trans
    for name, rows in tables.items():
        write_table(name, rows)
    write_text_id_table(trans_rows)
    write_readme_block("rank-curve", curve_table())
    write_farm_table()
    write_gacha_shares(items)


if __name__ == "__main__":
    main()
