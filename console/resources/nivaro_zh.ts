<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_CN">
<context>
    <name>AboutDialog</name>
    <message>
        <source>Abuout Nivaro</source>
        <translation>关于 Nivaro</translation>
    </message>
    <message>
        <source>GNSS visual evaluation software</source>
        <translation>GNSS 可视化评估软件</translation>
    </message>
    <message>
        <source>Copyright (C) 2026 Brevant. All rights reserved. This program is provided as is, without warranty of any kind.</source>
        <translation>版权所有 (C) 2026 Brevant。保留所有权利。本程序按原样提供，不附带任何形式的担保。</translation>
    </message>
    <message>
        <source>Version:</source>
        <translation>版本：</translation>
    </message>
    <message>
        <source>Nivaro is developed and maintained by Brevant.</source>
        <translation>Nivaro 由 Brevant 开发和维护。</translation>
    </message>
    <message>
        <source>Contact us:</source>
        <translation>联系我们：</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>确定</translation>
    </message>
</context>
<context>
    <name>GoToEpochDialog</name>
    <message>
        <source>goto epoch</source>
        <translation type="unfinished">跳转历元</translation>
    </message>
    <message>
        <source>Epoch No.:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Confirm</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished">取消</translation>
    </message>
</context>
<context>
    <name>LoadingFileDlg</name>
    <message>
        <source>Load Replay Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Loading relay data,please wait!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>load file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Is cancel?</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OutputView</name>
    <message>
        <source>small font</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop updating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy selection text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear output</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore updting</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop updting</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PortDialog</name>
    <message>
        <source>Serial Port Config</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial Port:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished">确定</translation>
    </message>
    <message>
        <source>Baud Rate:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9600</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>115200</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>230400</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished">取消</translation>
    </message>
</context>
<context>
    <name>RecTraView</name>
    <message>
        <source>Zoom out</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Zoom in</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Full view</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Current point as the center point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear history track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear histroy track</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Display history track</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SNRSTATTable</name>
    <message>
        <source>IMU Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Closed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initializing</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sensor Mount Angles Stored in Flash</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Initialization Completed</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ODO Error</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibrated</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Calibrating</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CN0 Low</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Need to Drive in High Dynamics</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Need to Speed Up the Car</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map Feedback Protocol is not configured </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Map Data</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map Data not Used</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Map Data Used</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SaveDataDlg</name>
    <message>
        <source>Save Data configuration</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data Save Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Defaut Mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By Epoch Number</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>By File Size</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Every File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Epoch(s)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>M</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished">确定</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished">取消</translation>
    </message>
    <message>
        <source>Save File</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>log file(*.log)</source>
        <translation type="unfinished">日志文件(*.log)</translation>
    </message>
    <message>
        <source>File Path</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>File path cannot be empty!
Please choose the save file&apos;s path!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SerialLink</name>
    <message>
        <source>the device is no longer available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the device can no longer be read</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>bvApp</name>
    <message>
        <source>serial config</source>
        <translation>串口设置</translation>
    </message>
    <message>
        <source>stop replay?</source>
        <translation>停止回放？</translation>
    </message>
    <message>
        <source>Open Serial Port</source>
        <translation>打开串口</translation>
    </message>
    <message>
        <source>Open Serial Port Error</source>
        <translation>打开串口出错</translation>
    </message>
    <message>
        <source>Close Serial Port</source>
        <translation>关闭串口</translation>
    </message>
    <message>
        <source>open serialport</source>
        <translation>打开串口</translation>
    </message>
    <message>
        <source>Connection to %1 lost: %2</source>
        <translation>与 %1 的连接已断开：%2</translation>
    </message>
    <message>
        <source>send cmd</source>
        <translation>发送命令</translation>
    </message>
    <message>
        <source>The serial port is not open!</source>
        <translation>串口未打开！</translation>
    </message>
    <message>
        <source>Warning</source>
        <translation>警告</translation>
    </message>
    <message>
        <source>Disconnect</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>not save</source>
        <translation>未保存</translation>
    </message>
    <message>
        <source>default</source>
        <translation>默认</translation>
    </message>
    <message>
        <source>epoch</source>
        <translation>历元</translation>
    </message>
    <message>
        <source>size</source>
        <translation>大小</translation>
    </message>
    <message>
        <source>error</source>
        <translation>错误</translation>
    </message>
    <message>
        <source>ok</source>
        <translation>正常</translation>
    </message>
    <message>
        <source>Idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>Realtime</source>
        <translation>实时</translation>
    </message>
    <message>
        <source>play/pause</source>
        <translation>播放/暂停</translation>
    </message>
    <message>
        <source>Play/Pause</source>
        <translation>播放/暂停</translation>
    </message>
    <message>
        <source>Replay</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>FW update</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>only support Zorind chip update FW!</source>
        <translation>仅支持 Zorind 芯片升级固件！</translation>
    </message>
    <message>
        <source>The file path can&apos;t be empty</source>
        <translation>文件路径不能为空</translation>
    </message>
    <message>
        <source>Too Small</source>
        <translation>太小</translation>
    </message>
    <message>
        <source>%1 exists. Replace it and the numbered files after it?</source>
        <translation>%1 已存在。是否替换它及其后的编号文件？</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Cancel: %1</source>
        <translation>取消：%1</translation>
    </message>
    <message>
        <source>Load Log</source>
        <translation>加载日志</translation>
    </message>
    <message>
        <source>stop real time?</source>
        <translation>停止实时？</translation>
    </message>
    <message>
        <source>open log file</source>
        <translation>打开日志文件</translation>
    </message>
    <message>
        <source>log file(*.log)</source>
        <translation>日志文件(*.log)</translation>
    </message>
    <message>
        <source>replay</source>
        <translation>回放</translation>
    </message>
    <message>
        <source>replay not start</source>
        <translation>回放未开始</translation>
    </message>
    <message>
        <source>goto epoch</source>
        <translation>跳转历元</translation>
    </message>
    <message>
        <source>invalid epoch!</source>
        <translation>无效历元！</translation>
    </message>
</context>
<context>
    <name>bvAppClass</name>
    <message>
        <source>Play</source>
        <translation>播放</translation>
    </message>
    <message>
        <source>Connect SerialPort</source>
        <translation>连接串口</translation>
    </message>
    <message>
        <source>Save Data</source>
        <translation>保存数据</translation>
    </message>
    <message>
        <source>Satellite View</source>
        <translation>卫星视图</translation>
    </message>
    <message>
        <source>Channel Info</source>
        <translation>通道信息</translation>
    </message>
    <message>
        <source>NMEA View</source>
        <translation>NMEA 视图</translation>
    </message>
    <message>
        <source>Map View</source>
        <translation>地图视图</translation>
    </message>
    <message>
        <source>CN0 View</source>
        <translation>载噪比视图</translation>
    </message>
    <message>
        <source>FW Updata</source>
        <translation>固件升级</translation>
    </message>
    <message>
        <source>KMZ Convert</source>
        <translation>KMZ 转换</translation>
    </message>
    <message>
        <source>Load Data</source>
        <translation>加载数据</translation>
    </message>
    <message>
        <source>Start</source>
        <translation>开始</translation>
    </message>
    <message>
        <source>Pause</source>
        <translation>暂停</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>快进</translation>
    </message>
    <message>
        <source>Backward</source>
        <translation>快退</translation>
    </message>
    <message>
        <source>Interface Reset(&amp;R)</source>
        <translation>界面复位(&amp;R)</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>退出</translation>
    </message>
    <message>
        <source>About Nivaro</source>
        <translation>关于 Nivaro</translation>
    </message>
    <message>
        <source>Goto Epoch</source>
        <translation>跳转历元</translation>
    </message>
    <message>
        <source>Message Parse</source>
        <translation>消息解析</translation>
    </message>
    <message>
        <source>Scatter View</source>
        <translation>散点视图</translation>
    </message>
    <message>
        <source>TTFF</source>
        <translation>TTFF 测试</translation>
    </message>
    <message>
        <source>MSG Config View</source>
        <translation>消息配置视图</translation>
    </message>
    <message>
        <source>DGNSS</source>
        <translation>DGNSS 差分</translation>
    </message>
    <message>
        <source>Clear Language Config</source>
        <translation>清除语言设置</translation>
    </message>
    <message>
        <source>Cold Reset</source>
        <translation>冷启动</translation>
    </message>
    <message>
        <source>Hot Reset</source>
        <translation>热启动</translation>
    </message>
    <message>
        <source>Contents</source>
        <translation>帮助内容</translation>
    </message>
    <message>
        <source>Restart</source>
        <translation>重新播放</translation>
    </message>
    <message>
        <source>Custom Command</source>
        <translation>自定义命令</translation>
    </message>
    <message>
        <source>Warm Reset</source>
        <translation>温启动</translation>
    </message>
    <message>
        <source>CEP</source>
        <translation>CEP 分析</translation>
    </message>
    <message>
        <source>File(&amp;F)</source>
        <translation>文件(&amp;F)</translation>
    </message>
    <message>
        <source>View(&amp;V)</source>
        <translation>视图(&amp;V)</translation>
    </message>
    <message>
        <source>Tools(&amp;T)</source>
        <translation>工具(&amp;T)</translation>
    </message>
    <message>
        <source>Advanced(&amp;R)</source>
        <translation>高级(&amp;R)</translation>
    </message>
    <message>
        <source>Replay(&amp;P)</source>
        <translation>回放(&amp;P)</translation>
    </message>
    <message>
        <source>Layout(&amp;L)</source>
        <translation>布局(&amp;L)</translation>
    </message>
    <message>
        <source>Help(&amp;H)</source>
        <translation>帮助(&amp;H)</translation>
    </message>
    <message>
        <source>Satllite View</source>
        <translation>卫星视图</translation>
    </message>
    <message>
        <source>disconnect</source>
        <translation>未连接</translation>
    </message>
    <message>
        <source>no save</source>
        <translation>未保存</translation>
    </message>
    <message>
        <source>over flow</source>
        <translation>溢出</translation>
    </message>
    <message>
        <source>idle</source>
        <translation>空闲</translation>
    </message>
    <message>
        <source>epoch</source>
        <translation>历元</translation>
    </message>
    <message>
        <source>epoch/total count</source>
        <translation>历元/总数</translation>
    </message>
    <message>
        <source>run time</source>
        <translation>运行时间</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>Setting up the main window...</source>
        <translation>正在建立主窗口...</translation>
    </message>
    <message>
        <source>Establishing connections...</source>
        <translation>正在建立连接...</translation>
    </message>
</context>
</TS>
